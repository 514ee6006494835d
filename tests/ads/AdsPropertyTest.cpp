// Random roads through the ad controller over the simulated network: requests of every kind,
// loads that fill, fail or never answer, shows that fail, ads closed early or left to close,
// the network dropping, the remote switches flipping, the app sent home and back, pop-ups
// stopping game time. After every frame: no loading cover stands more than 10 s of real time
// without a close control or an ad over it, never two full-screen ads, and in the end every
// granted reward was paid once and every interstitial continuation ran once.
//
// ADS_PROPERTY_SEQUENCES sets how many roads run (a soak); the suite runs a few seconds' worth.
// ADS_PROPERTY_ROAD=N plays road N alone; ADS_PROPERTY_TRACE=N prints road N's log at its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "frontend/PopUpManager.h"
#include "platform/services/MediationSettings.h"
#include "platform/services/SimulatedMediation.h"

using services::AdFormat;

namespace {

// Roads in the suite's run, a second or two; under the address sanitizer a road costs some
// twenty times as much, and a few hundred roads check the memory as well.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSuiteSequences = 300;
#else
constexpr int kSuiteSequences = 3000;
#endif
constexpr double kFrame = 1.0 / 20.0;    // seconds of real time per frame
constexpr double kPlaySeconds = 24.0;    // seconds of random play per road
constexpr double kDrainSeconds = 14.0;   // quiet seconds at the end for everything to settle
constexpr double kCoverLimit = 10.0;     // seconds a cover may stand without a way out
constexpr int kAlreadyShowing = -23;     // the mediation's answer to a show over another ad

int sequenceCount() {
  if (const char* text = std::getenv("ADS_PROPERTY_SEQUENCES")) {
    const int n = std::atoi(text);
    if (n > 0) return n;
  }
  return kSuiteSequences;
}

}  // namespace

class AdsPropertyTest : public AdsTest {
protected:
  // What every road found wrong, added up.
  struct Tally {
    int sequences = 0;
    int stuckCovers = 0;      // a cover stood > 10 s with no close control and no ad over it
    int stackedAds = 0;       // a full-screen ad was asked to show over another
    int doubleRewards = 0;    // a request paid more than once, or a reward paid without an earned one
    int lostRewards = 0;      // an earned reward that paid nothing
    int callbackFaults = 0;   // a continuation that ran twice or never
    int appOpenTooSoon = 0;   // an app-open ad up within 3 s of a full-screen ad's close
    int rewardsPaid = 0;      // for the record
    int adsShown = 0;         // full-screen impressions
    int appOpensShown = 0;    // of which app-open
    std::int64_t firstFault = -1;  // the first road that found something wrong, to replay it
  };

  // One road with its own seed.
  void road(int number, Tally& tally) {
    const std::uint64_t seed = 0x9e3779b97f4a7c15ULL * std::uint64_t(number + 1);
    restartWith(seed);
    AdsManager& ads = bootAndSettle();
    const char* traced = std::getenv("ADS_PROPERTY_TRACE");
    const bool trace = traced && std::atoi(traced) == number;
    const std::size_t roadStart = engine::Log::nextSerial();
    ads.IsDebuging = trace;
    const auto note = [trace, this](const char* what) {
      if (trace) engine::Log::info("road " + std::to_string(engine.time().unscaledTime) + ": " + what);
    };
    std::mt19937_64 rng(seed);
    const auto chance = [&rng](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };

    std::map<int, int> callbacksRun;  // continuation id -> times run
    std::map<int, int> rewardsRun;    // request id -> times paid
    int nextId = 0, earned = 0, paid = 0;
    double coverStood = 0.0;
    services::Mediation& mediation = services::Mediation::instance();
    auto& local = dynamic_cast<services::LocalMediation&>(mediation);
    double lastClose = -1e9;  // real time the last full-screen ad closed or failed
    for (const AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
      mediation.events(f).displayFailed.subscribe(
          [&tally, &lastClose, this](const std::string&, const services::AdError& error, const services::AdInfo&) {
            if (error.code == kAlreadyShowing) ++tally.stackedAds;
            lastClose = engine.time().unscaledTime;
          });
      mediation.events(f).hidden.subscribe(
          [&lastClose, this](const std::string&, const services::AdInfo&) { lastClose = engine.time().unscaledTime; });
      mediation.events(f).displayed.subscribe([&tally, &lastClose, f, this](const std::string&, const services::AdInfo&) {
        ++tally.adsShown;
        if (f != AdFormat::AppOpen) return;
        ++tally.appOpensShown;
        if (engine.time().unscaledTime - lastClose < 3.0) ++tally.appOpenTooSoon;
      });
    }
    mediation.events(AdFormat::Rewarded).rewardReceived.subscribe(
        [&earned](const std::string&, const services::AdReward&, const services::AdInfo&) { ++earned; });

    const auto frame = [&] {
      step(1, kFrame);
      const bool closeControl = on(ads.Rewarded_Ad_LoadingCloseBtn) || on(ads.AppOpen_Ad_LoadingCloseBtn);
      const bool adUp = mediation.showing(AdFormat::Interstitial) || mediation.showing(AdFormat::Rewarded) ||
                        mediation.showing(AdFormat::AppOpen);
      coverStood = on(ads.LoadingAdPanel) && !closeControl && !adUp ? coverStood + kFrame : 0.0;
      if (coverStood > kCoverLimit) {
        ++tally.stuckCovers;
        coverStood = -1e9;  // one count per stuck cover
      }
    };

    bool paused = false;
    for (double t = 0; t < kPlaySeconds; t += kFrame) {
      if (chance(0.04)) {
        const int id = nextId++;
        callbacksRun[id] = 0;
        note("interstitial request");
        ads.ShowInterstitialAfterBuffer([&callbacksRun, id] { ++callbacksRun[id]; }, 0.5f);
      }
      if (chance(0.01)) ads.LoadApplovinInterstitial(chance(0.5));
      if (chance(0.03)) {
        const int id = nextId++;
        rewardsRun[id] = 0;
        note("rewarded request");
        ads.FetchAndCheckRewardedAd(RewardRequest{"probe", id, [&rewardsRun, &paid](int level) {
                                                    ++rewardsRun[level];
                                                    ++paid;
                                                    return std::optional<std::string>("PAID");
                                                  }});
      }
      if (chance(paused ? 0.2 : 0.02)) {
        paused = !paused;
        note(paused ? "home" : "back");
        mediation.setApplicationPaused(paused);
      }
      if (chance(0.01)) {
        const bool off = device::Network::reachability() == device::Reachability::NotReachable;
        note(off ? "net on" : "net off");
        device::Network::setReachability(off ? device::Reachability::ViaLocalAreaNetwork : device::Reachability::NotReachable);
      }
      if (chance(0.005)) ads.show_interstitial_ad = !ads.show_interstitial_ad;
      if (chance(0.005)) ads.show_rewarded_ad = !ads.show_rewarded_ad;
      if (chance(0.005)) ads.show_appopen_ad = !ads.show_appopen_ad;
      if (chance(0.02) && local.closeFullScreen()) note("close");
      if (chance(0.005) && local.failDisplay()) note("fail display");
      if (chance(0.02) && local.reward()) note("reward");
      if (chance(0.003)) local.click();
      if (chance(0.02) && on(ads.Rewarded_Ad_LoadingCloseBtn)) {
        note("rewarded cover closed");
        tapButton(ads.Rewarded_Ad_LoadingCloseBtn);
      }
      if (chance(0.02) && on(ads.AppOpen_Ad_LoadingCloseBtn)) {
        note("app-open cover closed");
        tapButton(ads.AppOpen_Ad_LoadingCloseBtn);
      }
      if (PopUpManager::instance) {
        if (chance(0.01)) PopUpManager::instance->OpenPopup("WAIT", "WAIT", true, false);
        if (chance(0.02) && on(PopUpManager::instance->popUpPanel)) PopUpManager::instance->BackFromPopUp();
      }
      frame();
    }
    // The player comes back to the game and leaves it be; every ad closes by itself.
    if (paused) mediation.setApplicationPaused(false);
    for (double t = 0; t < kDrainSeconds; t += kFrame) frame();

    for (const auto& [id, runs] : callbacksRun)
      if (runs != 1) ++tally.callbackFaults;
    for (const auto& [id, runs] : rewardsRun)
      if (runs > 1) ++tally.doubleRewards;
    if (paid > earned) tally.doubleRewards += paid - earned;
    if (paid < earned) tally.lostRewards += earned - paid;
    if (trace) {
      std::printf("road: paid %d, earned %d\n", paid, earned);
      for (const engine::LogLine& line : engine::Log::lines())
        if (line.serial >= roadStart) std::printf("  %s\n", line.text.c_str());
    }
    tally.rewardsPaid += paid;
    ++tally.sequences;
    // The road's listeners go with its network before its counters go out of scope.
    engine.clearAll();
    services::Mediation::install(std::make_unique<services::ScriptedMediation>());
  }

  // A new run of the game with a fresh store and the simulated network drawn from `seed`:
  // fill rates and latencies vary, some loads taking longer than any player waits.
  void restartWith(std::uint64_t seed) {
    engine.clearAll();
    engine::Prefs::instance().resetForTests();
    freshServices();
    mediationsettings::LoadResult loaded = mediationsettings::load(SALON_DATA_DIR "/mediation.json");
    ASSERT_TRUE(loaded.error.empty()) << loaded.error;
    std::mt19937_64 rng(seed ^ 0x5eedULL);
    std::uniform_real_distribution<double> unit(0, 1);
    for (mediationsettings::Format& f : loaded.settings.formats) {
      f.fillRate = unit(rng);
      const double slow = unit(rng) < 0.2 ? 40.0 : 2.0 * unit(rng);
      f.latencyMax = f.latencyMin + slow;
      f.clickRate = 0.02;
    }
    loaded.settings.showSeconds = 1.0 + 6.0 * unit(rng);
    services::Mediation::install(std::make_unique<services::SimulatedMediation>(loaded.settings, seed));
  }
};

TEST_F(AdsPropertyTest, NoCoverTrapsNoAdStacksEveryRewardAndContinuationRunsOnce) {
  Tally tally;
  const int sequences = sequenceCount();
  const char* only = std::getenv("ADS_PROPERTY_ROAD");  // replays one road by its number
  for (int s = only ? std::atoi(only) : 0; s < (only ? std::atoi(only) + 1 : sequences); ++s) {
    const int faultsBefore = tally.stuckCovers + tally.stackedAds + tally.doubleRewards + tally.lostRewards +
                             tally.callbackFaults + tally.appOpenTooSoon;
    road(s, tally);
    if (HasFatalFailure()) return;
    if (tally.firstFault < 0 && faultsBefore != tally.stuckCovers + tally.stackedAds + tally.doubleRewards +
                                                    tally.lostRewards + tally.callbackFaults + tally.appOpenTooSoon)
      tally.firstFault = s;
  }
  if (only) return;
  std::printf("ads roads: %d sequences, %d ads shown (%d app-open), %d rewards paid; covers stuck %d, stacked ads %d, "
              "double rewards %d, lost rewards %d, continuation faults %d, app-open too soon %d; first faulty road %lld\n",
              tally.sequences, tally.adsShown, tally.appOpensShown, tally.rewardsPaid, tally.stuckCovers, tally.stackedAds,
              tally.doubleRewards, tally.lostRewards, tally.callbackFaults, tally.appOpenTooSoon,
              static_cast<long long>(tally.firstFault));
  EXPECT_EQ(tally.sequences, sequences);
  EXPECT_EQ(tally.stuckCovers, 0);
  EXPECT_EQ(tally.stackedAds, 0);
  EXPECT_EQ(tally.doubleRewards, 0);
  EXPECT_EQ(tally.lostRewards, 0);
  EXPECT_EQ(tally.callbackFaults, 0);
  EXPECT_EQ(tally.appOpenTooSoon, 0);
  EXPECT_GT(tally.adsShown, sequences);
}
