/*
 * Drives whole salon levels and checks which ad requests they make, in what order, and what waits
 * on them. The recorder notes each request as a line of text in calls and shows nothing, so a test
 * can clear the list, trigger a game step and compare the lines. An interstitial attempt stays
 * open until finishAttempt(), and the panel changes checked after it depend on that call.
 */
#include <gmock/gmock.h>

#include "../ads/RecordingAds.h"
#include "SalonFixture.h"
#include "ads/AdsManager.h"
#include "platform/engine/Reflection.h"

using engine::GameObject;

class AdRequestsTest : public SalonTest {
protected:
  void SetUp() override {
    SalonTest::SetUp();
    ads = GameObject::create("Ads")->addComponent<RecordingAds>();
    ads->quiet = true;  // no services, no ads: only the requests are noted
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
  // Guards the end() - 3 below: two lines from the first load plus three from this one.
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
  // The interstitial is asked for between 3.7 and 3.9 seconds after completion, so this check
  // falls just before it and the next just after.
  runFor(3.7);
  EXPECT_THAT(ads->calls, ::testing::ElementsAre("banner", "event LevelProgression LevelCompleted=Level1"));
  runFor(0.2);
  EXPECT_EQ(ads->calls.back(), "interstitial 0.5");
  ads->finishAttempt();
  EXPECT_FALSE(on(gm.loadingPanel));
}
