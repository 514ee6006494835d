// The pacing the publisher sets remotely: a gap between full-screen ads, interstitial-free
// first levels, no ad under a finger, and remote numbers that make no sense keeping defaults.
#include <gmock/gmock.h>

#include <string>

#include "AdsFixture.h"
#include "core/PrefKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"

using services::AdFormat;

class PacingTest : public AdsTest {
protected:
  // Boots with these remote values in force.
  AdsManager& bootWith(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [key, value] : values) remote().setRemote(key, value);
    AdsManager& ads = bootAndSettle();
    runFor(0.5);
    return ads;
  }
  // A buffered request with an interstitial loaded first; true when the ad came up.
  bool interstitialRequest(AdsManager& ads) {
    mediation().setFill(AdFormat::Interstitial, true);
    ads.LoadApplovinInterstitial(false);
    step(2);
    bool calledBack = false;
    ads.ShowInterstitialAfterBuffer([&calledBack] { calledBack = true; }, 0.5f);
    runFor(2.6);
    EXPECT_TRUE(calledBack);
    EXPECT_FALSE(on(ads.LoadingAdPanel));
    return showing(AdFormat::Interstitial);
  }
  static bool showing(AdFormat format) { return services::Mediation::instance().showing(format); }
  void close() {
    mediation().closeFullScreen();
    step(2);
  }
};

TEST_F(PacingTest, TheDefaultsChangeNothing) {
  AdsManager& ads = bootAndSettle();
  EXPECT_EQ(ads.fullscreen_ad_min_gap, 0.0f);
  EXPECT_EQ(ads.interstitial_free_levels, 0);
  EXPECT_EQ(ads.fullscreen_ad_tap_guard, 0.0f);
  EXPECT_TRUE(interstitialRequest(ads));
  close();
  EXPECT_TRUE(interstitialRequest(ads));
}

TEST_F(PacingTest, AMinimumGapHoldsInterstitialsAndAppOpenButNotTheRewardedAdThePlayerAsksFor) {
  AdsManager& ads = bootWith({{"fullscreen_ad_min_gap", "60"}});
  ASSERT_EQ(ads.fullscreen_ad_min_gap, 60.0f);
  ASSERT_TRUE(interstitialRequest(ads));
  close();
  const std::size_t since = engine::Log::nextSerial();
  EXPECT_FALSE(interstitialRequest(ads));
  EXPECT_TRUE(engine::Log::contains("too soon after the last full-screen ad", since));
  // Back from another app in the gap: nothing.
  mediation().setFill(AdFormat::AppOpen, true);
  runFor(4.0);
  mediation().setApplicationPaused(true);
  mediation().setApplicationPaused(false);
  runFor(2.0);
  EXPECT_FALSE(showing(AdFormat::AppOpen));
  // A rewarded ad the player asks for is not held.
  mediation().setFill(AdFormat::Rewarded, true);
  ads.FetchAndCheckRewardedAd("get_200", 0);
  runFor(1.5);
  EXPECT_TRUE(showing(AdFormat::Rewarded));
  close();
  runFor(60.0);
  EXPECT_TRUE(interstitialRequest(ads));
}

TEST_F(PacingTest, TheFirstLevelsOfAnInstallationArePlayedWithoutInterstitials) {
  AdsManager& ads = bootWith({{"interstitial_free_levels", "2"}});
  ASSERT_EQ(ads.interstitial_free_levels, 2);
  prefs().setFloat(PrefKeys::InterstitialCallAfter, 1.0f);
  prefs().setInt(PrefKeys::UnlockedLevels, 1);
  EXPECT_FALSE(interstitialRequest(ads));
  // The first-run skip count is left for the first request that may show.
  EXPECT_EQ(prefs().getFloat(PrefKeys::InterstitialCallAfter), 1.0f);
  prefs().setInt(PrefKeys::UnlockedLevels, 2);
  EXPECT_FALSE(interstitialRequest(ads));
  EXPECT_EQ(prefs().getFloat(PrefKeys::InterstitialCallAfter), 0.0f);
  EXPECT_TRUE(interstitialRequest(ads));
}

TEST_F(PacingTest, NoFullScreenAdAppearsWithinTheGuardOfAPlayersTap) {
  AdsManager& ads = bootWith({{"fullscreen_ad_tap_guard", "1"}});
  mediation().setFill(AdFormat::Interstitial, true);
  ads.LoadApplovinInterstitial(false);
  step(2);
  ads.ShowInterstitialAfterBuffer(nullptr, 0.5f);
  runFor(2.3);
  // The player taps the game just before the ad would come.
  engine::Input& input = engine::Engine::current().input();
  input.pointerDown({100.0f, 100.0f});
  step();
  input.pointerUp();
  const double tappedAt = engine.time().unscaledTime;
  double shownAt = -1.0;
  for (int frame = 0; frame < 120 && shownAt < 0; ++frame) {
    step();
    if (showing(AdFormat::Interstitial)) shownAt = engine.time().unscaledTime;
  }
  ASSERT_GT(shownAt, 0.0);
  EXPECT_GE(shownAt - tappedAt, 1.0 - 1.5 / 60);
  EXPECT_LT(shownAt - tappedAt, 1.0 + 3.0 / 60);
}

TEST_F(PacingTest, RemoteNumbersThatMakeNoSenseKeepTheirDefaultsWithOneLineEach) {
  struct Case {
    const char* key;    // remote key
    const char* text;   // what the template says
    float AdsManager::*field;  // what the controller reads
    float expected;     // what it keeps
  };
  const Case cases[] = {
      {"banner_ad_retry_delay", "-5", &AdsManager::banner_ad_retry_delay, 20.0f},
      {"banner_ad_retry_delay", "1e9", &AdsManager::banner_ad_retry_delay, 20.0f},
      {"banner_ad_retry_delay", "soon", &AdsManager::banner_ad_retry_delay, 20.0f},
      {"banner_ad_refresh_rate", "", &AdsManager::banner_ad_refresh_rate, 5.0f},
      {"fullscreen_ad_min_gap", "-60", &AdsManager::fullscreen_ad_min_gap, 0.0f},
      {"fullscreen_ad_tap_guard", "1e30", &AdsManager::fullscreen_ad_tap_guard, 0.0f},
      {"fullscreen_ad_min_gap", "45", &AdsManager::fullscreen_ad_min_gap, 45.0f},
  };
  AdsManager& ads = bootAndSettle();
  for (const Case& c : cases) {
    remote().setRemote(c.key, c.text);
    const std::size_t since = engine::Log::nextSerial();
    remote().publish();
    step(3);
    EXPECT_EQ(ads.*c.field, c.expected) << c.key << " = \"" << c.text << '"';
    std::size_t lines = 0;
    for (const engine::LogLine& line : engine::Log::lines())
      lines += line.serial >= since && line.text.find(c.key) != std::string::npos;
    EXPECT_EQ(lines, c.expected == 45.0f ? 0u : 1u) << c.key << " = \"" << c.text << '"';
    remote().setRemote(c.key, "0");
  }
  remote().setRemote("interstitial_free_levels", "many");
  remote().publish();
  step(3);
  EXPECT_EQ(ads.interstitial_free_levels, 0);
}
