#include <gtest/gtest.h>

#include "SalonFixture.h"
#include "platform/engine/UI.h"

// Which hair groups a haircut level shows, by its short-layer flags; with neither the groups
// keep whatever state they had.
TEST_F(SalonTest, HaircutHairGroupsFollowTheShortLayerFlags) {
  struct Case {
    bool shortBeard, shortHair;
    const char* expected;  // longHead smallHead longBeard smallBeard, 1 shown 0 hidden
  };
  const Case cases[] = {{true, true, "1111"}, {true, false, "0011"}, {false, true, "1100"}, {false, false, "0101"}};
  GameManager& gm = load(1);
  for (const Case& c : cases) {
    // A made-up authored state that only the "neither" case keeps.
    gm.longHeadHair->setActive(false);
    gm.smallHeadHair->setActive(true);
    gm.longBeardHair->setActive(false);
    gm.smallBeardHair->setActive(true);
    gm.level().hasShortBeard = c.shortBeard;
    gm.level().hasShortHair = c.shortHair;
    gm.InitializeLevel();
    std::string shown;
    for (const auto& g : {gm.longHeadHair, gm.smallHeadHair, gm.longBeardHair, gm.smallBeardHair})
      shown += g->activeSelf() ? '1' : '0';
    EXPECT_EQ(shown, c.expected) << "beard " << c.shortBeard << " hair " << c.shortHair;
    EXPECT_EQ(gm.paintableShortHair->activeSelf(), c.shortHair);
    EXPECT_EQ(gm.paintableShortBeard->activeSelf(), c.shortBeard);
  }
}

TEST_F(SalonTest, OnlyRazorLevelsOfferTheRazorAndMaskLevelsOnlyThePaste) {
  struct Case {
    int level;
    const char* buttons;  // slots 0..4, 1 offered
  };
  for (const Case c : {Case{1, "10000"}, Case{8, "11000"}, Case{2, "00100"}, Case{3, "00000"}, Case{4, "00000"}}) {
    GameManager& gm = load(c.level);
    std::string offered;
    for (const auto& t : gm.tools) offered += t.toolButton->gameObject().activeSelf() ? '1' : '0';
    EXPECT_EQ(offered, c.buttons) << "level " << c.level;
  }
}

TEST_F(SalonTest, AStoredLevelOutsideTheCatalogueLogsAndPlaysAnEmptyLevel) {
  const auto since = engine::Log::nextSerial();
  GameManager& gm = load(57);
  EXPECT_EQ(gm.levelIndex, 57);
  EXPECT_TRUE(engine::Log::contains("level 57 is not in the catalogue", since));
  EXPECT_TRUE(gm.IsShopLoad);
  gm.SelectTattoo(0);  // nothing to choose: a log line, no crash
  EXPECT_TRUE(engine::Log::contains("has no tattoo 0", since));
}
