#include <gmock/gmock.h>

#include "SalonFixture.h"
#include "ads/AdsManager.h"
#include "platform/engine/Reflection.h"

using engine::GameObject;

namespace {

// An ad controller that records what the level asks of it and holds callbacks until told.
class RecordingAds : public AdsManager {
public:
  std::vector<std::string> calls;                 // requests in order
  std::vector<std::function<void()>> callbacks;   // buffered interstitial callbacks not yet run

  void awake() override {
    instance = this;
    GameObject::dontDestroyOnLoad(&gameObject());
  }
  void onDestroy() override {
    if (instance == this) instance.reset();
  }
  void start() override {}  // no services, no ads: only the requests are noted
  void ShowBanner() override { calls.push_back("banner"); }
  void HideBanner() override { calls.push_back("hide banner"); }
  void LoadApplovinInterstitial(bool panel) override { calls.push_back(panel ? "load with panel" : "load"); }
  void ShowInterstitialAfterBuffer(std::function<void()> callBack, float waitTime) override {
    calls.push_back("interstitial " + engine::reflect::formatNumber(waitTime));
    callbacks.push_back(std::move(callBack));
  }
  void FetchAndCheckRewardedAd(const std::string& rewardID, int rewardint) override {
    calls.push_back("rewarded " + rewardID + " " + std::to_string(rewardint));
  }
  void FirebaseLogEventInGame(const std::string& a, const std::string& b, const std::string& c) override {
    calls.push_back("event " + a + " " + b + "=" + c);
  }
  // Runs the oldest waiting callback, as the controller does once its attempt is over.
  void finishAttempt() {
    auto cb = std::move(callbacks.front());
    callbacks.erase(callbacks.begin());
    if (cb) cb();
  }
};

}  // namespace

class AdRequestsTest : public SalonTest {
protected:
  void SetUp() override {
    SalonTest::SetUp();
    ads = GameObject::create("Ads")->addComponent<RecordingAds>();
  }
  RecordingAds* ads = nullptr;  // the recording controller
};

TEST_F(AdRequestsTest, SetUpRequestsTheBannerLogsTheStartAndPreloadsForTheRequiredLook) {
  engine::Prefs::instance().setInt(PrefKeys::SelectedLevel, 4);
  engine.scenes().loadScene(content::kSalonScene);
  step();
  runFor(3.1);
  EXPECT_THAT(ads->calls, ::testing::ElementsAre("banner", "event LevelProgression LevelStarted=Level4"));
  GameManager& gm = load(1);
  ASSERT_GE(ads->calls.size(), 5u);
  EXPECT_THAT(std::vector<std::string>(ads->calls.end() - 3, ads->calls.end()),
              ::testing::ElementsAre("banner", "event LevelProgression LevelStarted=Level1", "load"));
  // load() closed the view once at once; a reopened view closes only when the ad attempt is over.
  gm.ShowRequiredLook1();
  gm.StartGameAgain();
  EXPECT_EQ(ads->calls.back(), "interstitial 0.5");
  EXPECT_TRUE(on(gm.requiredLookObject));
  ads->finishAttempt();
  EXPECT_FALSE(on(gm.requiredLookObject));
  EXPECT_TRUE(on(gm.gameCanvas));
}

TEST_F(AdRequestsTest, OutcomesPauseAndRescuesGoThroughTheAdController) {
  GameManager& gm = load(1);
  ads->calls.clear();
  gm.LevelPause();
  runFor(1.6);
  EXPECT_THAT(ads->calls, ::testing::ElementsAre("interstitial 0.5"));
  EXPECT_FALSE(on(gm.pausePanel));  // the panel waits for the attempt
  ads->finishAttempt();
  EXPECT_TRUE(on(gm.pausePanel));
  gm.LevelResume();

  ads->calls.clear();
  gm.WatchAdToSkipLevel();
  gm.WatchAdToGetReset();
  EXPECT_THAT(ads->calls, ::testing::ElementsAre("rewarded skip_level 0", "rewarded resetlook 0"));

  ads->calls.clear();
  gm.LevelCompleted();
  EXPECT_TRUE(on(gm.loadingPanel));
  runFor(3.7);
  EXPECT_THAT(ads->calls, ::testing::ElementsAre("banner", "event LevelProgression LevelCompleted=Level1"));
  runFor(0.2);
  EXPECT_EQ(ads->calls.back(), "interstitial 0.5");
  ads->finishAttempt();
  EXPECT_FALSE(on(gm.loadingPanel));
}
