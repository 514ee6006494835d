// Interstitials through the real controller over the scripted network: the buffered request,
// its waits and looks, the single-request rule and the first-run skip count.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "AdsFixture.h"
#include "core/PrefKeys.h"
#include "platform/engine/Log.h"

using services::AdFormat;

// Drives whole interstitial requests and checks when the continuation runs, when the loading cover
// goes and whether an ad comes up. Most tests start from readyAd, which leaves a loaded ad
// waiting, then make a request with note() as its continuation and advance the frames with step or
// runFor. Timing checks sit just before and just after a limit, so a change to the controller's
// waits shows up here. The continuation is expected even when no ad follows, because the game
// waits on it to go on.
class InterstitialTest : public AdsTest {
protected:
  // The controller with every format started and a filled interstitial waiting to show.
  AdsManager& readyAd(const std::string& network = "Scripted") {
    // The load is asked for without the cover, so a cover seen later in a test was not raised by
    // this preparation. Two frames let the load's answer arrive before the readiness check.
    AdsManager& ads = bootAndSettle();
    mediation().setNetwork(AdFormat::Interstitial, network);
    mediation().setFill(AdFormat::Interstitial, true);
    ads.LoadApplovinInterstitial(false);
    step(2);
    EXPECT_TRUE(mediation().isReady(AdFormat::Interstitial, ads.InterstitialID));
    return ads;
  }
  bool showing() const { return services::Mediation::instance().showing(AdFormat::Interstitial); }
  int callbacks = 0;  // continuations run
  // The count lives in the fixture and adds up over the requests of a test, so a test that wants a
  // count per request has to set it back to zero.
  std::function<void()> note() {
    return [this] { ++callbacks; };
  }
};

TEST_F(InterstitialTest, AReadyAdShowsOnlyAfterTheBufferTwoSecondsAndAHundredth) {
  AdsManager& ads = readyAd();
  const double asked = engine.time().unscaledTime;
  ads.ShowInterstitialAfterBuffer(note(), 0.5f);
  double shownAt = -1.0, calledAt = -1.0;
  // Ends at the first frame with the ad up, or after four seconds; a time still at -1 then fails
  // the range checks below.
  for (int frame = 0; frame < 60 * 4 && shownAt < 0; ++frame) {
    step();
    if (calledAt < 0 && callbacks == 1) calledAt = engine.time().unscaledTime - asked;
    if (showing()) shownAt = engine.time().unscaledTime - asked;
  }
  EXPECT_NEAR(calledAt, 2.5, 1.5 / 60);  // the continuation runs as the show starts, before the ad is up
  // 0.5 s of buffer, 2 s of waiting and 0.01 s before the show make 2.51 s; the upper bound allows
  // two frames of 1/60 s for rounding.
  EXPECT_GT(shownAt, 2.51);
  EXPECT_LT(shownAt, 2.51 + 2.0 / 60);
  EXPECT_FALSE(ads.allowToShowAppOpen);
  step();  // the ad's displayed event takes the cover down
  EXPECT_FALSE(on(ads.LoadingAdPanel));

  // The player closes it: app-open ads are barred three more seconds.
  mediation().closeFullScreen();
  step();
  EXPECT_FALSE(showing());
  // One frame and 2.9 s after the close is about 2.92 s, still inside the bar; 0.2 s more passes
  // three seconds.
  runFor(2.9);
  EXPECT_FALSE(ads.allowToShowAppOpen);
  runFor(0.2);
  EXPECT_TRUE(ads.allowToShowAppOpen);
}

TEST_F(InterstitialTest, ASecondRequestWhileOneRunsJoinsItAndItsContinuationRunsOnceWhenItEnds) {
  AdsManager& ads = readyAd();
  int second = 0;
  ads.ShowInterstitialAfterBuffer(note(), 0.5f);
  runFor(1.0);
  ads.ShowInterstitialAfterBuffer([&second] { ++second; }, 0.5f);
  // The joined continuation is held, not run on the spot: it must wait for the request already
  // under way.
  EXPECT_EQ(second, 0);
  runFor(8.0);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(ads.showInterstitialFunctionAlreadyCalled);
  // The one load is readyAd's own; neither request asked for another.
  EXPECT_EQ(mediation().loadsRequested(services::AdFormat::Interstitial), 1u);
}

TEST_F(InterstitialTest, WithoutNetworkTheContinuationRunsAtOnceAndTheCoverGoes) {
  AdsManager& ads = readyAd();
  // The cover is raised by hand, so that the request has something to take down.
  ads.LoadingAdPanel->setActive(true);
  device::Network::setReachability(device::Reachability::NotReachable);
  ads.ShowInterstitialAfterBuffer(note(), 0.5f);
  // No frame is stepped in between, so the continuation must have run inside the call itself.
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(on(ads.LoadingAdPanel));
  EXPECT_FALSE(ads.showInterstitialFunctionAlreadyCalled);
}

TEST_F(InterstitialTest, NoAdInSixSecondsEndsWithTheContinuationAndNothingOfNothingLogsNoCallbackLine) {
  AdsManager& ads = bootAndSettle();  // nothing fills: loads wait for the script
  const std::size_t since = engine::Log::nextSerial();
  ads.ShowInterstitialAfterBuffer(nullptr, 0.5f);
  runFor(0.6);
  EXPECT_TRUE(on(ads.LoadingAdPanel));
  // The wait for an ad starts after the 0.5 s buffer, so the attempt ends at 6.5 s: at 6.4 s it
  // still runs, at 6.6 s it is over.
  runFor(5.8);
  EXPECT_TRUE(ads.showInterstitialFunctionAlreadyCalled);
  runFor(0.2);
  EXPECT_FALSE(ads.showInterstitialFunctionAlreadyCalled);
  EXPECT_FALSE(on(ads.LoadingAdPanel));
  EXPECT_EQ(logCount("Start Waiting Time== 0.5", since), 1);
  EXPECT_EQ(logCount("6.0 SECONDS K BD", since), 1);
  EXPECT_EQ(logCount("Custom Function of BufferFunctionality is Called After Buffering", since), 0);
  EXPECT_FALSE(showing());
}

TEST_F(InterstitialTest, TheSkipCountOfTwoSwallowsTwoReadyShowsAcrossARestartAndTheThirdShows) {
  prefs().setInt(PrefKeys::FirstTimeEnter, 1);  // the count is already this installation's
  prefs().setFloat(PrefKeys::InterstitialCallAfter, 2.0f);
  AdsManager* ads = &readyAd();
  ads->ShowInterstitialAfterBuffer(note(), 0.5f);
  runFor(3.0);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(showing());
  EXPECT_FALSE(on(ads->LoadingAdPanel));  // the swallowed show takes its cover down
  EXPECT_EQ(prefs().getFloat(PrefKeys::InterstitialCallAfter), 1.0f);
  prefs().save();

  restart();
  ads = &readyAd();
  // The count stands at 1 here: the first request uses it up and shows nothing, the second shows.
  // With the request before the restart that makes three continuations.
  for (int request = 0; request < 2; ++request) {
    ads->ShowInterstitialAfterBuffer(note(), 0.5f);
    runFor(3.0);
  }
  EXPECT_EQ(callbacks, 3);
  EXPECT_TRUE(showing());
  EXPECT_EQ(prefs().getFloat(PrefKeys::InterstitialCallAfter), 0.0f);
}

TEST_F(InterstitialTest, ClicksAreLoggedWhateverTheNetworkAndCountOnlyForTheCountedOne) {
  for (const char* network : {"AppLovin Exchange", AdsManager::kCountedNetwork}) {
    // A restart per network keeps the first round's ad and clicks out of the second.
    restart();
    AdsManager& ads = readyAd(network);
    ads.ShowInterstitialAfterBuffer(note(), 0.5f);
    runFor(3.0);
    ASSERT_TRUE(showing());
    mediation().click();
    step();
    EXPECT_EQ(ads.clickcounter, std::string(network) == AdsManager::kCountedNetwork ? 1 : 0) << network;
    const std::vector<std::string> names = eventNames();
    EXPECT_THAT(std::vector<std::string>(names.end() - 2, names.end()),
                ::testing::ElementsAre("ad_interstitial_clicked", "user_clicked_ad"));
  }
}

TEST_F(InterstitialTest, AShowRefusedMidRequestTakesDownTheCoverItRaisedWithALineSayingWhy) {
  struct Case {
    const char* why;                          // the line's reason
    std::function<void(AdsManager&)> refuse;  // what happens while the request waits
  };
  // The click limit comes last because its pause outlasts its case and would refuse the others for
  // the wrong reason.
  const Case cases[] = {
      {"no network", [](AdsManager&) { device::Network::setReachability(device::Reachability::NotReachable); }},
      {"interstitials are switched off", [](AdsManager& ads) { ads.show_interstitial_ad = false; }},
      // The tenth counted click starts the click-limit pause: it stays in force afterwards.
      {"the click limit pause is in force",
       [](AdsManager& ads) {
         for (int click = 0; click < AdsManager::kClickLimit; ++click) ads.ClickCount_for_Ad();
       }},
  };
  AdsManager& ads = readyAd();
  for (const Case& c : cases) {
    const std::size_t since = engine::Log::nextSerial();
    callbacks = 0;
    ads.ShowInterstitialAfterBuffer(note(), 0.5f);
    // At 0.6 s the buffer is over and the cover is up, but the show is not due until 2.5 s, so the
    // refusal lands in the middle of the wait.
    runFor(0.6);
    ASSERT_TRUE(on(ads.LoadingAdPanel)) << c.why;
    c.refuse(ads);
    runFor(2.0);
    EXPECT_EQ(callbacks, 1) << c.why;
    EXPECT_FALSE(showing()) << c.why;
    EXPECT_FALSE(on(ads.LoadingAdPanel)) << c.why;
    EXPECT_TRUE(engine::Log::contains(std::string("the loading cover of the interstitial request came down: ") + c.why,
                                      since))
        << c.why;
    // Undoes the first two refusals, so that the next case meets only its own.
    device::Network::reset();
    ads.show_interstitial_ad = true;
  }
}

TEST_F(InterstitialTest, ACoverThatNoShowFollowsComesDownAfterEightSecondsWithALine) {
  // A preload behind the cover that no request follows: nothing would ever end it.
  AdsManager& ads = readyAd();
  const std::size_t since = engine::Log::nextSerial();
  ads.LoadApplovinInterstitial(true);
  // 7.9 s and then 8.1 s straddle the eight-second limit.
  runFor(7.9);
  EXPECT_TRUE(on(ads.LoadingAdPanel));
  runFor(0.2);
  EXPECT_FALSE(on(ads.LoadingAdPanel));
  EXPECT_TRUE(engine::Log::contains(
      "the loading cover of the interstitial request came down: it stood with nothing to show", since));
}
