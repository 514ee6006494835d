/*
 * Checks that a salon level dresses itself from the decor choices kept in the preferences. Each
 * test stores its choices with choose, loads a level and then reads the ShopItemsEnabled of the
 * spawned shop object. Choices made after load would come too late for that level's decor. Object
 * categories are judged by which item is active, surfaces by the texture on their material.
 */
#include <gtest/gtest.h>

#include "../level/SalonFixture.h"
#include "decor/ShopItemsEnabled.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"

class DecorInSalonTest : public SalonTest {
protected:
  ShopItemsEnabled& decor(GameManager& gm) { return *gm.ShopSpawnObject->getComponent<ShopItemsEnabled>(); }
  // Returns the index of the active item, or -1 when none is. A second active item fails the test
  // through EXPECT, but the scan goes on and the last one is returned.
  static int shownIndex(const ShopItemsEnabled::ObjectList& list) {
    int shown = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i]->activeSelf()) {
        EXPECT_EQ(shown, -1) << "two items shown";
        shown = int(i);
      }
    return shown;
  }
  static void choose(std::string_view stem, int item) { engine::Prefs::instance().setInt(PrefKeys::decorSelected(stem), item); }
};

TEST_F(DecorInSalonTest, TheSalonShowsTheStoredChoicesAndATrialItemAlike) {
  choose("chairs", 2);
  choose("sofa", 4);  // a trial item: chosen, marked, not owned
  engine::Prefs::instance().setInt(PrefKeys::decorFromAd("sofa"), 1);
  engine::Prefs::instance().setInt(PrefKeys::ItemGetFromAd, 1);
  choose("carpet", 3);
  choose("wall", 1);
  choose("sticker", 5);
  GameManager& gm = load(1);
  ShopItemsEnabled& d = decor(gm);
  EXPECT_EQ(shownIndex(d.Seatsitem), 2);
  EXPECT_EQ(shownIndex(d.Sofaitem), 4);
  // Fan and ceiling lamp were given no choice, so they show item 0.
  EXPECT_EQ(shownIndex(d.Fanitem), 0);
  EXPECT_EQ(shownIndex(d.CellingLampsitem), 0);
  EXPECT_EQ(d.CarpetMesh->material()->mainTexture(), d.Carpetitem[3]);
  EXPECT_EQ(d.CarpetMesh1->material()->mainTexture(), d.Carpetitem[3]);
  EXPECT_EQ(d.StickerMesh->material()->mainTexture(), d.Stickeritem[5]);
  // The wallpaper sits in the second material slot; at() throws if the mesh has fewer.
  EXPECT_EQ(d.WallMesh->materials.at(1)->mainTexture(), d.Wallitem[1]);
  // Each copy paints its own surfaces.
  EXPECT_NE(d.CarpetMesh->material(), d.CarpetMesh1->material());
  // The trial lasts for every level until the menu starts again.
  gm.RestartLevel();
  step();
  runFor(3.1);
  // Looked up again through GameManager::instance, since gm and d were taken before the restart.
  EXPECT_EQ(shownIndex(decor(*GameManager::instance).Sofaitem), 4);
}

TEST_F(DecorInSalonTest, AStoredIndexOutsideItsListShowsItemZeroWithOneLogLine) {
  // Keeps the expected complaints out of the console; switched back on at the end for the tests
  // that follow.
  engine::Log::setEcho(false);
  choose("sofa", 99);
  choose("wall", -3);
  const std::size_t since = engine::Log::nextSerial();
  GameManager& gm = load(1);
  ShopItemsEnabled& d = decor(gm);
  EXPECT_EQ(shownIndex(d.Sofaitem), 0);
  EXPECT_EQ(d.WallMesh->materials.at(1)->mainTexture(), d.Wallitem[0]);
  int lines = 0;
  // Counts the lines instead of using contains, which would also accept a repeated message.
  for (const engine::LogLine& line : engine::Log::lines())
    if (line.serial >= since && line.text.find("\"selectsofa\" = 99") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  // With 6 wall items the valid indexes are 0 to 5, so -3 covers the lower end as 99 covers the
  // upper.
  EXPECT_TRUE(engine::Log::contains("\"selectwall\" = -3 is outside its 6 items; showing item 0", since));
  engine::Log::setEcho(true);
}
