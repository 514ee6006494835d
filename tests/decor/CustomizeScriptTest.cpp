/*
 * Drives the salon shop through a loaded menu and reads the outcome from stored preferences, shown
 * objects, buttons, log lines and ad requests. A test opens one category panel, previews an item
 * with that category's Select call, then buys it, confirms it, takes it as a trial or closes the
 * panel. Preferences are the state shared by the test and the shop: those set before the menu
 * loads are what the start finds, those set later meet a shop already running. Owning, choosing
 * and trying an item are stored separately, and the tests check that one changes without the
 * others.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "../TempFolder.h"
#include "../frontend/MenuFixture.h"
#include "content/MessagePopUp.h"
#include "frontend/PopUpManager.h"
#include "decor/ShopItemsEnabled.h"
#include "platform/engine/Material.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Texture.h"
#include "platform/engine/UI.h"
#include "platform/packages/camerarig/VirtualCamera.h"

using ::testing::ElementsAre;

class ShopTest : public MenuTest {
protected:
  // The menu loaded and a category panel opened.
  CustomizeScript& open(int panel) {
    load();
    shop().selectItem(panel);
    return shop();
  }
  // Which of Select, Buy and watch-ad show, as "S..", ".BW".
  std::string offer() {
    CustomizeScript& s = shop();
    // Each button keeps its own position and a hidden one leaves a dot, so one comparison checks
    // all three: ".BW" means Select is hidden while Buy and the ad are shown.
    return std::string(on(s.SelectButton) ? "S" : ".") + (on(s.BuyButton) ? "B" : ".") +
           (on(s.WatchADToGetFreeItem) ? "W" : ".");
  }
};

TEST_F(ShopTest, AFirstStartOwnsAndShowsItemZeroOfEveryCategory) {
  load();
  CustomizeScript& s = shop();
  for (const std::string_view stem : PrefKeys::kDecorCategories) EXPECT_EQ(pref(PrefKeys::decorOwned(stem, 0)), 1) << stem;
  EXPECT_TRUE(shown(s.Seatsitem[0].item));
  EXPECT_FALSE(shown(s.Seatsitem[1].item));
  EXPECT_TRUE(shown(s.Furnitureitem[0].item));
  EXPECT_EQ(s.ChairImg[0]->sprite, s.SelectButtonSprites);
  EXPECT_EQ(s.ChairImg[1]->sprite, s.UnSelectButtonSprite);
  // The shop's object records are the preview decor's own objects.
  auto* decor = MenuManager::Instance->StoreShopSpawnObject->getComponent<ShopItemsEnabled>();
  // Addresses are compared, so this holds only when both records point at one and the same object,
  // not at equal copies.
  EXPECT_EQ(s.Sofaitem[3].item.get(), decor->Sofaitem[3].get());
  EXPECT_EQ(s.CustomizeWallMesh.get(), decor->WallMesh.get());
}

TEST_F(ShopTest, PreviewsOfferSelectForOwnedItemsAndBuyOrAnAdForTheRest) {
  setPref(PrefKeys::decorOwned("sofa", 2), 1);
  CustomizeScript& s = open(CustomizeScript::Sofa);
  struct Case {
    int item;
    const char* offer;
  };
  // Owned items come first, then unowned ones, so the buttons must switch within one opening of
  // the panel. Item 4 has to stay last: the price and picture checks after the loop read what its
  // preview left behind.
  for (const Case c : {Case{0, "S.."}, Case{2, "S.."}, Case{1, ".BW"}, Case{4, ".BW"}}) {
    s.SelectSofa(c.item);
    EXPECT_EQ(offer(), c.offer) << c.item;
    EXPECT_TRUE(shown(s.Sofaitem[std::size_t(c.item)].item)) << c.item;
    EXPECT_EQ(s.SelectsofaNum, c.item);
  }
  EXPECT_EQ(s.PriceTxt->text, std::to_string(s.Sofaitem[4].itemPrice));
  EXPECT_EQ(s.sofaImg[4]->sprite, s.SelectButtonSprites);
  EXPECT_EQ(s.sofaImg[2]->sprite, s.UnSelectButtonSprite);
}

TEST_F(ShopTest, BuyingAtExactlyTheWalletLeavesNothingAndKeepsTheChoiceUntilSelect) {
  CustomizeScript& s = open(CustomizeScript::Chairs);
  s.SelectChairs(3);
  // Exactly the price, so the purchase must accept equal cash and leave price - price = 0. The
  // test with one coin less covers the other side of the boundary.
  setPref(PrefKeys::Cash, s.Seatsitem[3].itemPrice);
  s.BuyItem();
  EXPECT_EQ(pref(PrefKeys::Cash), 0);
  EXPECT_EQ(MenuManager::Instance->CustomizeCashTxt->text, "0");
  EXPECT_EQ(pref(PrefKeys::decorOwned("chairs", 3)), 1);
  EXPECT_EQ(offer(), "S..");
  // Buying stores ownership only; the stored choice is still chair 0, which is why closing the
  // panel brings that chair back.
  EXPECT_EQ(pref(PrefKeys::decorSelected("chairs")), 0);
  // Closing without Select brings back the stored chair; the bought one stays owned.
  s.BackToSelectItem();
  EXPECT_TRUE(shown(s.Seatsitem[0].item));
  EXPECT_FALSE(shown(s.Seatsitem[3].item));
  EXPECT_EQ(pref(PrefKeys::decorOwned("chairs", 3)), 1);
}

TEST_F(ShopTest, TooLittleCashBuysNothing) {
  CustomizeScript& s = open(CustomizeScript::Wall);
  s.SelectWall(5);
  setPref(PrefKeys::Cash, s.Wallitem[5].itemPrice - 1);
  // Taken just before the purchase, so that only lines logged from here on are counted.
  const std::size_t since = engine::Log::nextSerial();
  s.BuyItem();
  EXPECT_EQ(pref(PrefKeys::Cash), s.Wallitem[5].itemPrice - 1);
  EXPECT_EQ(pref(PrefKeys::decorOwned("wall", 5)), 0);
  EXPECT_EQ(offer(), ".BW");
  EXPECT_EQ(logCount("YOU DON'T HAVE ENOUGH CASH..!!", since), 1);
}

TEST_F(ShopTest, APurchaseSpeaksThroughThePopUpOfferingCashWhenShortAndOnlyCloseWhenBought) {
  content::buildPopUpManager();
  CustomizeScript& s = open(CustomizeScript::Wall);
  PopUpManager& popUp = *PopUpManager::instance;
  s.SelectWall(5);
  const int price = s.Wallitem[5].itemPrice;
  setPref(PrefKeys::Cash, price - 1);
  s.BuyItem();
  EXPECT_TRUE(on(popUp.popUpPanel));
  EXPECT_EQ(popUp.heading->text, "SORRY.!!");
  EXPECT_EQ(popUp.message->text, "YOU DON'T HAVE ENOUGH CASH..!!");
  EXPECT_TRUE(on(popUp.WatchAdToGet200CoinsBtn) && on(popUp.NoNeedBtn));
  EXPECT_FALSE(on(popUp.nobtn));
  popUp.BackFromPopUp();

  // Item 5 is still the previewed one, so the same purchase is repeated with a single coin more.
  setPref(PrefKeys::Cash, price);
  s.BuyItem();
  EXPECT_EQ(popUp.heading->text, "CONGRATULATIONS");
  EXPECT_EQ(popUp.message->text, "YOU HAVE BOUGHT NEW ITEM..!!");
  EXPECT_TRUE(on(popUp.nobtn));
  EXPECT_FALSE(on(popUp.WatchAdToGet200CoinsBtn) || on(popUp.NoNeedBtn));
}

TEST_F(ShopTest, EveryFourthClosingAsksForAnInterstitialAndATrialSkipsTheNext) {
  withAds();
  CustomizeScript& s = open(CustomizeScript::Fan);
  // Requests made while the menu started must not count, because the loop compares the total with
  // its own list, which starts empty.
  ads->calls.clear();
  std::vector<int> requests;
  for (int closing = 1; closing <= 12; ++closing) {
    s.selectItem(CustomizeScript::Fan);
    s.BackToSelectItem();
    // A closing is noted when the total outgrows the list: at closing 4 it is 1 > 0, at closing 5
    // it is 1 > 1 and nothing is added. Two requests at one closing would also put the following
    // closing on the list and fail the match.
    if (ads->count("interstitial 0.5") > int(requests.size())) requests.push_back(closing);
  }
  EXPECT_THAT(requests, ElementsAre(4, 8, 12));
  // Twelve closings are three full rounds of four, so the next part starts from a count of zero.
  EXPECT_EQ(pref(PrefKeys::ShowOnSelect), 0);
  // Three closings, then a granted trial: its own closing asks for nothing and restarts the count.
  for (int closing = 0; closing < 3; ++closing) {
    s.selectItem(CustomizeScript::Fan);
    s.BackToSelectItem();
  }
  s.selectItem(CustomizeScript::Fan);
  s.SelectFan(2);
  s.Get_Item_AfterAd();
  // The trial's closing is the fourth of this round, yet the total stays at the earlier three.
  EXPECT_EQ(ads->count("interstitial 0.5"), 3);
  EXPECT_EQ(pref(PrefKeys::ShowOnSelect), 0);
  // The skip is used up by the trial's own closing, so the next ordinary closing counts as 1
  // again.
  EXPECT_EQ(pref(PrefKeys::StopShowingAd), 0);
  s.selectItem(CustomizeScript::Fan);
  s.BackToSelectItem();
  EXPECT_EQ(pref(PrefKeys::ShowOnSelect), 1);
}

TEST_F(ShopTest, ATrialItemIsTakenBackToTheHighestOwnedItemAtTheNextMenuStart) {
  // Owned stickers are 0, 1 and 3, with 1 chosen. The trial of 5 must therefore end at 3, the
  // highest owned, and not at the earlier choice.
  setPref(PrefKeys::decorOwned("sticker", 1), 1);
  setPref(PrefKeys::decorOwned("sticker", 3), 1);
  setPref(PrefKeys::decorSelected("sticker"), 1);
  CustomizeScript& s = open(CustomizeScript::Stickers);
  s.SelectStickers(5);
  EXPECT_EQ(offer(), ".BW");
  s.WatchADTo_GetItem();  // no ad controller: nothing granted
  EXPECT_EQ(pref(PrefKeys::ItemGetFromAd), 0);
  s.Get_Item_AfterAd();  // what the reward dispatch calls once the ad has paid
  EXPECT_EQ(pref(PrefKeys::decorSelected("sticker")), 5);
  EXPECT_EQ(pref(PrefKeys::decorFromAd("sticker")), 1);
  EXPECT_EQ(pref(PrefKeys::ItemGetFromAd), 1);
  // Choices confirmed while the trial lasts are marked too.
  s.selectItem(CustomizeScript::Sofa);
  s.SelectItem();
  EXPECT_EQ(pref(PrefKeys::decorFromAd("sofa")), 1);

  // A second load plays the next menu start on the same preferences. The shop is fetched anew
  // below instead of through the earlier reference.
  load();
  EXPECT_EQ(pref(PrefKeys::decorSelected("sticker")), 3);
  EXPECT_EQ(pref(PrefKeys::decorFromAd("sticker")), 0);
  EXPECT_EQ(pref(PrefKeys::decorSelected("sofa")), 0);
  EXPECT_EQ(pref(PrefKeys::ItemGetFromAd), 0);
  EXPECT_EQ(shop().SelectStickersNum, 3);
}

TEST_F(ShopTest, ANewCarpetArrivesHalfASecondLaterWhileItsDissolveRisesAndFalls) {
  CustomizeScript& s = open(CustomizeScript::Carpet);
  runFor(10);  // the start's own dissolve settles
  engine::Material* carpet = s.CustomizeCarpetMesh->material().get();
  engine::Material* second = s.CustomizeCarpetMesh1->material().get();
  const auto before = carpet->mainTexture();
  s.SelectCarpet(2);
  EXPECT_TRUE(s.IsCarpetItemSelect && s.IsCarpetItemSelect1);
  // Still short of the half second; the further 0.1 makes 0.55, so the texture must change between
  // these two readings.
  runFor(0.45);
  EXPECT_EQ(carpet->mainTexture(), before);
  runFor(0.1);
  EXPECT_EQ(carpet->mainTexture(), s.Carpetitem[2].item);
  EXPECT_EQ(second->mainTexture(), s.Carpetitem[2].item);
  float peak = 0.0f;
  // The amount rises and falls again, so the highest value over 120 steps is kept; one reading
  // could miss the peak.
  for (int f = 0; f < 120; ++f) {
    step();
    peak = std::max(peak, carpet->getFloat("_DissolveAmount"));
  }
  EXPECT_GE(peak, 0.9f);
  EXPECT_FALSE(s.IsCarpetItemSelect);
  EXPECT_TRUE(s.IsCarpetItemDeSelect);
  runFor(6);
  EXPECT_LT(carpet->getFloat("_DissolveAmount"), 0.01f);
}

TEST_F(ShopTest, ChoosingFurnitureClearsTheChairsFromItsViewUntilThePanelCloses) {
  CustomizeScript& s = open(CustomizeScript::Furniture);
  // Opening the panel is enough to hide the chair; no furniture item has been picked yet.
  EXPECT_FALSE(shown(s.Seatsitem[0].item));
  EXPECT_TRUE(shown(&s.Camera[CustomizeScript::Furniture]->gameObject()));
  EXPECT_FALSE(on(s.MainButtonsItems));
  s.BackToSelectItem();
  EXPECT_TRUE(shown(s.Seatsitem[0].item));
  EXPECT_FALSE(shown(&s.Camera[CustomizeScript::Furniture]->gameObject()));
  EXPECT_TRUE(on(s.MainButtonsItems));
}

TEST_F(ShopTest, ADamagedStoredChoiceIsShownAsItemZeroWithOneLogLine) {
  setPref(PrefKeys::decorSelected("fan"), 41);
  // Taken before the menu loads, so loading, opening and closing together may log the bad value
  // only once.
  const std::size_t since = engine::Log::nextSerial();
  CustomizeScript& s = open(CustomizeScript::Fan);
  s.BackToSelectItem();
  EXPECT_TRUE(shown(s.Fanitem[0].item));
  EXPECT_EQ(s.SelectfanNum, 0);
  EXPECT_EQ(logCount("\"selectfan\" = 41", since), 1);
}

TEST_F(ShopTest, APurchaseATrialAndItsEndEachReachTheDiskInOneTransaction) {
  // On a store file, so that the commits of each handler can be counted: one commit holds
  // all of what belongs together, so a process killed in between finds all of it or none.
  const std::filesystem::path folder = uniqueTempFolder("shop-saves");
  std::filesystem::create_directories(folder);
  engine::Prefs& store = engine::Prefs::instance();
  // Opened before the menu loads, so the first start's own writes are committed or pending before
  // any step is measured.
  ASSERT_TRUE(store.open((folder / "prefs.db").string()));
  CustomizeScript& s = open(CustomizeScript::Chairs);
  struct Step {
    const char* name;
    std::function<void()> run;
  };
  // The steps depend on their order: chair 3 is bought, chair 4 is tried on top of it, and the
  // last step falls back to chair 3.
  const Step steps[] = {
      {"pay and own",
       [&] {
         s.SelectChairs(3);
         // Setting the cash inside the step must not add a commit of its own; the one made by the
         // purchase carries it too. The extra 5 is what remains at the end.
         setPref(PrefKeys::Cash, s.Seatsitem[3].itemPrice + 5);
         s.BuyItem();
       }},
      {"a trial's flags and its choice",
       [&] {
         s.selectItem(CustomizeScript::Chairs);
         s.SelectChairs(4);
         s.Get_Item_AfterAd();
       }},
      {"the trial taken back", [&] { s.AfterTrialRefreshAllItem(); }},
  };
  for (const Step& step : steps) {
    const std::size_t before = store.commits();
    step.run();
    EXPECT_EQ(store.commits(), before + 1) << step.name;
    // One commit alone could leave part of the change waiting, so nothing may be pending either.
    EXPECT_EQ(store.pendingCount(), 0u) << step.name;
  }
  EXPECT_EQ(pref(PrefKeys::Cash), 5);
  EXPECT_EQ(pref(PrefKeys::decorOwned("chairs", 3)), 1);
  // Chair 3 was bought but never confirmed with Select, so this value can only come from the
  // fallback.
  EXPECT_EQ(pref(PrefKeys::decorSelected("chairs")), 3) << "the trial fell back to the highest owned chair";
  EXPECT_EQ(pref(PrefKeys::ItemGetFromAd), 0);
  // The store is one shared instance, so it is reset before the folder holding its file is
  // deleted.
  store.resetForTests();
  std::filesystem::remove_all(folder);
}
