// Rewarded ads through the real controller over the scripted network: direct and loaded
// shows, the cover's close button, the no-ad notice, and the reward with its pop-up.
#include <gmock/gmock.h>

#include "AdsFixture.h"
#include "core/PrefKeys.h"
#include "frontend/MenuManager.h"
#include "frontend/PopUpManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/UI.h"

using services::AdFormat;

class RewardedTest : public AdsTest {
protected:
  // A menu controller as the rewards reach it, on an object that never starts.
  MenuManager& menu() {
    if (!MenuManager::Instance) {
      engine::GameObject* holder = engine::GameObject::create("Menu");
      holder->setActive(false);
      MenuManager::Instance = holder->addComponent<MenuManager>();
    }
    return *MenuManager::Instance;
  }
  bool showing() const { return services::Mediation::instance().showing(AdFormat::Rewarded); }
  static std::string popUpText() {
    return PopUpManager::instance && on(PopUpManager::instance->popUpPanel) ? PopUpManager::instance->message->text
                                                                            : "closed";
  }
  // The player watches the ad on screen to its reward and closes it.
  void watchToTheEnd() {
    ASSERT_TRUE(showing());
    mediation().reward();
    mediation().closeFullScreen();
    step(2);
  }
};

TEST_F(RewardedTest, AReadyAdShowsAHundredthLaterALoadedOneASecondAfterItArrives) {
  AdsManager& ads = bootAndSettle();
  menu();
  mediation().setFill(AdFormat::Rewarded, true);
  mediation().setLatency(AdFormat::Rewarded, 2.0);
  ads.FetchAndCheckRewardedAd("get_200", 0);
  EXPECT_TRUE(on(ads.LoadingAdPanel));
  runFor(2.0 + 0.95);
  EXPECT_FALSE(showing());
  runFor(0.1);
  EXPECT_TRUE(showing());
  EXPECT_FALSE(ads.allowToShowAppOpen);
  watchToTheEnd();
  EXPECT_EQ(prefs().getInt(PrefKeys::Cash), 200);
  EXPECT_EQ(popUpText(), "YOU HAVE EARN 200 CASH..!!");
  EXPECT_EQ(PopUpManager::instance->heading->text, "CONGRATULATION");
  EXPECT_EQ(engine.time().timeScale, 0.0f);
  PopUpManager::instance->BackFromPopUp();

  // The next ad is loaded before the request: it shows 0.01 s after it.
  mediation().setLatency(AdFormat::Rewarded, 0.0);
  ads.LoadApplovinRewardedAd();
  ads.RewardedAdLoadingCloseBtn();  // the player closed the cover: the ad loads but waits
  step(3);
  ads.FetchAndCheckRewardedAd("get_200", 0);
  EXPECT_FALSE(showing());
  step(1);
  EXPECT_TRUE(showing());
}

TEST_F(RewardedTest, ARequestMadeWhileLoadingReTargetsTheRewardToTheLaterKind) {
  AdsManager& ads = bootAndSettle();
  menu();
  prefs().setInt(PrefKeys::UnlockedLevels, 3);
  ads.FetchAndCheckRewardedAd("UnlockLevelsAd", 5);
  ads.FetchAndCheckRewardedAd("get_200", 0);
  EXPECT_EQ(mediation().loadsRequested(AdFormat::Rewarded), 1u);
  mediation().setFill(AdFormat::Rewarded, true);
  runFor(1.2);
  watchToTheEnd();
  EXPECT_EQ(prefs().getInt(PrefKeys::Cash), 200);
  EXPECT_EQ(prefs().getInt(PrefKeys::UnlockedLevels), 3);
  EXPECT_EQ(popUpText(), "YOU HAVE EARN 200 CASH..!!");
}

TEST_F(RewardedTest, TheCoversCloseButtonComesOnlyWhileTheLoadIsPendingAtFiveSecondsOfRealTime) {
  AdsManager& ads = bootAndSettle();
  ads.FetchAndCheckRewardedAd("resetlook", 0);  // nothing fills yet
  // A pop-up stops game time: the button counts real time all the same, so there is a way out.
  PopUpManager::instance->OpenPopup("wait", "WAIT", true, false);
  runFor(4.9);
  EXPECT_FALSE(on(ads.Rewarded_Ad_LoadingCloseBtn));
  runFor(0.2);
  ASSERT_TRUE(on(ads.Rewarded_Ad_LoadingCloseBtn));
  PopUpManager::instance->BackFromPopUp();

  // The player gives up: the ad that comes later is kept, unshown, with no notice.
  tapButton(ads.Rewarded_Ad_LoadingCloseBtn);
  EXPECT_FALSE(on(ads.LoadingAdPanel));
  mediation().setFill(AdFormat::Rewarded, true);
  runFor(2.0);
  EXPECT_FALSE(showing());
  EXPECT_FALSE(on(ads.NoAdAvailablePanel));
  EXPECT_TRUE(mediation().isReady(AdFormat::Rewarded, ads.RewardedID));

  // A load that ends before five seconds never shows the button.
  ads.FetchAndCheckRewardedAd("resetlook", 0);
  step(2);
  ASSERT_TRUE(showing());
  mediation().closeFullScreen();
  mediation().setLatency(AdFormat::Rewarded, 4.0);
  ads.FetchAndCheckRewardedAd("resetlook", 0);
  runFor(6.0);
  EXPECT_FALSE(on(ads.Rewarded_Ad_LoadingCloseBtn));
}

TEST_F(RewardedTest, NoAdMeansTheNoticeForASecondAndAHalfAndAppOpenAgainThreeSecondsLater) {
  struct Case {
    const char* name;   // what keeps the ad away
    bool offline;       // no network
    bool loadFails;     // the network answers without an ad
  };
  for (const Case c : {Case{"offline", true, false}, Case{"no fill", false, true}}) {
    restart();
    AdsManager& ads = bootAndSettle();
    ads.allowToShowAppOpen = false;
    if (c.loadFails) mediation().setFill(AdFormat::Rewarded, false);
    if (c.offline) device::Network::setReachability(device::Reachability::NotReachable);
    ads.FetchAndCheckRewardedAd("get_200", 0);
    step(2);
    EXPECT_TRUE(on(ads.NoAdAvailablePanel)) << c.name;
    EXPECT_FALSE(on(ads.LoadingAdPanel)) << c.name;
    runFor(1.5);
    EXPECT_FALSE(on(ads.NoAdAvailablePanel)) << c.name;
    runFor(1.5);
    EXPECT_TRUE(ads.allowToShowAppOpen) << c.name;
    EXPECT_EQ(popUpText(), "closed") << c.name;
  }
}

TEST_F(RewardedTest, ABlockListedPhoneStillGetsRewardedAds) {
  device::Device::setDeviceModel("Pixel 7");
  remote().setRemote("device_model", "Pixel7");
  AdsManager& ads = bootAndSettle();
  EXPECT_FALSE(ads.GiveAccess());
  EXPECT_TRUE(AdsManager::IsRewardedCallBacksInitialize);
  EXPECT_FALSE(AdsManager::IsInterstitialCallBacksInitialize);
  mediation().setFill(AdFormat::Rewarded, true);
  ads.FetchAndCheckRewardedAd("get_200", 0);
  runFor(1.2);
  EXPECT_TRUE(showing());
}

TEST_F(RewardedTest, ARewardIsGrantedOncePerEarnedAdAndNeverForOneClosedFirstOrWhenItsControllerIsGone) {
  AdsManager& ads = bootAndSettle();
  menu();
  mediation().setFill(AdFormat::Rewarded, true);

  // Closed before the reward came: nothing.
  ads.FetchAndCheckRewardedAd("get_200", 0);
  runFor(1.2);
  mediation().closeFullScreen();
  step(2);
  EXPECT_EQ(prefs().getInt(PrefKeys::Cash), 0);

  // Two reward events for one ad: one grant.
  ads.FetchAndCheckRewardedAd("get_200", 0);
  runFor(1.2);
  mediation().reward();
  mediation().reward();
  step(2);
  EXPECT_EQ(prefs().getInt(PrefKeys::Cash), 200);
  mediation().closeFullScreen();
  PopUpManager::instance->BackFromPopUp();
  step(2);

  // The level controller is gone when the reward comes: no grant, no pop-up, one line.
  const std::size_t since = engine::Log::nextSerial();
  ads.FetchAndCheckRewardedAd("skip_level", 0);
  runFor(1.2);
  watchToTheEnd();
  EXPECT_EQ(popUpText(), "closed");
  EXPECT_EQ(logCount("no level controller for \"skip_level\"; nothing granted", since), 1);
}

TEST_F(RewardedTest, EachKindGrantsThroughItsControllerWithItsMessageAndNothingWhenTheControllerIsAbsent) {
  AdsManager& ads = bootAndSettle();
  // No level, menu or decor shop lives: every kind grants nothing, opens no pop-up, says so once.
  for (const char* kind : {"skip_level", "UnlockLevelsAd", "PlayLevelsAd", "get_200", "resetlook", "get_item_free"}) {
    const std::size_t since = engine::Log::nextSerial();
    ads.sName = kind;
    ads.GetReward();
    EXPECT_EQ(popUpText(), "closed") << kind;
    EXPECT_EQ(logCount("nothing granted", since), 1) << kind;
  }
  ads.sName = "SkipLevel";  // kinds match exactly, letter case included
  ads.GetReward();
  EXPECT_EQ(popUpText(), "closed");

  // With the menu controller, its three kinds pay and congratulate.
  struct Case {
    const char* kind;     // sName
    int level;            // temp
    const char* message;  // the pop-up's message
  };
  menu();
  prefs().setInt(PrefKeys::UnlockedLevels, 2);
  for (const Case& c : {Case{"UnlockLevelsAd", 3, "YOU HAVE UNLOCK NEW LEVEL..!!"},
                        Case{"PlayLevelsAd", 7, "YOU CAN NOW PLAY A TRIAL OF THIS LEVEL..!!"},
                        Case{"get_200", 0, "YOU HAVE EARN 200 CASH..!!"}}) {
    ads.sName = c.kind;
    ads.temp = c.level;
    ads.GetReward();
    EXPECT_EQ(popUpText(), c.message);
    EXPECT_EQ(PopUpManager::instance->heading->text, "CONGRATULATION");
    EXPECT_TRUE(on(PopUpManager::instance->nobtn));
    EXPECT_FALSE(on(PopUpManager::instance->WatchAdToGet200CoinsBtn));
    PopUpManager::instance->BackFromPopUp();
  }
  EXPECT_EQ(prefs().getInt(PrefKeys::UnlockedLevels), 3);
  EXPECT_EQ(prefs().getInt(PrefKeys::SelectedLevel), 7);
  EXPECT_EQ(prefs().getInt(PrefKeys::Cash), 200);
}
