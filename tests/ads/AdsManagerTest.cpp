// The ad controller's start-up chain, gates and click limit, over scripted services.
#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "core/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/UI.h"
#include "remote/FirebaseRC.h"

using ::testing::ElementsAre;

namespace {

// 2026-03-14 10:59:59 and 10:00:00 UTC.
constexpr std::int64_t k105959 = 1773485999;
// The two stamps share one clock hour, 3599 s apart, so the same 24 hour pause lasts very
// different real times when only hour numbers are compared.
constexpr std::int64_t k100000 = 1773482400;

// An ad of the network that the click limit counts, and one of another.
services::AdInfo adFrom(const std::string& network) {
  // The revenue is left at its default; a test that reports revenue fills it in itself.
  services::AdInfo info;
  info.networkName = network;
  info.adUnitId = "salon-banner";
  info.adFormat = "banner";
  return info;
}

// The ad controller with its click bookkeeping within reach, as a format's click event uses it.
struct ClickingAds : AdsManager {
  using AdsManager::countClick;
};

}  // namespace

// ---- start-up chain ----

TEST_F(AdsTest, FormatsStartOnTheirStaggeredDelaysAfterTheFirstCopyAndTheFirstRunCoverGoes) {
  // boot() returns before the first frame, so the debug switch is already on when the controller's
  // start runs and writes its log lines.
  AdsManager& ads = boot();
  ads.IsDebuging = true;
  step();
  EXPECT_TRUE(on(ads.BlackImage));  // the store has never seen "firstTimeUser"
  // Listed in the order of their delays, because the check at the end pairs this list with
  // `delays` by index.
  const std::vector<std::string> starts = {"InitializeBannerAds_1", "InitializeApplovinInterstitialAds_1",
                                           "AppOpenAdInitialize_1", "InitializeMRecAds_1",
                                           "InitializeApplovinRewardedAds_1"};
  std::map<std::string, double> startedAt;
  double upAt = -1.0;
  // Marks the place in the log: the counts below take in only lines written from here on.
  const std::size_t since = engine::Log::nextSerial();
  // 180 frames are 3 s of game time, enough for the short start-up chain and the last format,
  // which starts 2 s after the mediation is up.
  for (int frame = 0; frame < 60 * 3; ++frame) {
    step();
    // Both times are read after a step, so they fall on frame ends. The negative `upAt` means the
    // mediation has not been seen up yet and keeps the first sighting from being overwritten.
    if (upAt < 0 && services::Mediation::instance().isInitialized()) upAt = engine.time().time;
    for (const std::string& line : starts)
      if (!startedAt.count(line) && logCount(line, since) > 0) startedAt[line] = engine.time().time;
  }
  EXPECT_TRUE(ads.IsFirebaseInitialize);
  EXPECT_TRUE(ads.AdsIntializedThroughFirebaseRC);
  EXPECT_EQ(mediation().sdkKey(), "salon-sdk-key");
  EXPECT_FALSE(on(ads.BlackImage));
  EXPECT_EQ(prefs().getInt(PrefKeys::FirstTimeUser), 1);
  ASSERT_EQ(startedAt.size(), starts.size());
  const double delays[] = {0.1, 0.5, 1.0, 1.5, 2.0};
  // A delay can end between two frames and is then seen at the next one, hence the tolerance of
  // one and a half frames.
  for (std::size_t i = 0; i < starts.size(); ++i)
    EXPECT_NEAR(startedAt[starts[i]] - upAt, delays[i], 1.5 / 60) << starts[i];
  // Each start passed its gates (medium rectangles are off by the remote default).
  EXPECT_EQ(logCount("InitializeBannerAds_2", since), 1);
  // The line ending in _1 was found for this format too, so its start did run; without the _2 line
  // it went no further than its gate.
  EXPECT_EQ(logCount("InitializeMRecAds_2", since), 0);
  EXPECT_EQ(logCount("InitializeApplovinRewardedAds_2", since), 1);

  // The next run starts without the cover.
  restart();
  // The store survives restart() and holds "firstTimeUser" as 1 by now, so the cover is down even
  // before the first frame of the new run.
  EXPECT_FALSE(on(boot().BlackImage));
}

// The first copy starts the mediation and every later one only updates the switches. A second
// start would run the formats' start-up again in the middle of a run.
TEST_F(AdsTest, LaterRemoteCopiesRefreshTheSwitchesButNeverRestartTheMediation) {
  AdsManager& ads = bootAndSettle();
  ads.IsDebuging = true;
  const std::size_t since = engine::Log::nextSerial();
  // setRemote() alone changes only the template; publish() is what sends it to the running
  // controller as a new copy.
  remote().setRemote("show_interstitial_ad", "false");
  remote().publish();
  runFor(0.5);
  EXPECT_FALSE(ads.show_interstitial_ad);
  // Counted from after the settled boot, so the lines of the regular start are left out and a
  // single new one would mean a second start.
  EXPECT_EQ(logCount("AdsInitialize_3", since), 0);
  EXPECT_EQ(logCount("InitializeApplovinInterstitialAds_1", since), 0);
}

// The chain stops at the dependency check: no fetch, no subscription, no mediation and no switch
// written to the store. Only the cover still has to go, or the player would be stuck behind it.
TEST_F(AdsTest, AFailedDependencyCheckNamesTheStatusStartsNothingAndLiftsTheFirstRunCover) {
  // Set before boot(), since the controller's start-up asks for the status; the log mark is taken
  // early for the same reason.
  deps().setStatus(services::DependencyStatus::Missing);
  const std::size_t since = engine::Log::nextSerial();
  AdsManager& ads = boot();
  step();
  EXPECT_TRUE(on(ads.BlackImage));  // up until the check answers
  runFor(3.0);
  EXPECT_EQ(logCount("Could not resolve all Firebase dependencies: Missing", since), 1);
  EXPECT_FALSE(on(ads.BlackImage));
  EXPECT_FALSE(ads.IsFirebaseInitialize);
  EXPECT_EQ(ads.app, nullptr);
  EXPECT_EQ(remote().fetches(), 0u);
  EXPECT_EQ(remote().subscribers(), 0u);
  EXPECT_FALSE(services::Mediation::instance().isInitialized());
  EXPECT_FALSE(ads.AdsIntializedThroughFirebaseRC);
  // The cover is lifted without the first run being recorded, so the next run still counts as the
  // first and raises it again.
  EXPECT_FALSE(prefs().hasKey(PrefKeys::FirstTimeUser));
  EXPECT_FALSE(prefs().hasKey(PrefKeys::ShowBannerAd));
}

// The template says "false" and the default says "true", so the stored value tells which copy won.
// A failed fetch must still let the mediation start, on the defaults.
TEST_F(AdsTest, AFailedFetchStillLeavesTheControllerStarted) {
  remote().setRemote("show_banner_ad", "false");
  remote().failNextFetch();
  AdsManager& ads = bootAndSettle();
  EXPECT_TRUE(ads.AdsIntializedThroughFirebaseRC);
  EXPECT_TRUE(services::Mediation::instance().isInitialized());
  EXPECT_FALSE(on(ads.BlackImage));
  // The defaults' copy is what stays in force.
  EXPECT_EQ(prefs().getString(PrefKeys::ShowBannerAd), "true");
  EXPECT_TRUE(ads.show_banner_ad);
}

// An early event is thrown away and not queued: after the services come up, the log holds just the
// second call's event.
TEST_F(AdsTest, LevelEventsBeforeTheServicesAreReadyAreDropped) {
  AdsManager& ads = boot();
  ads.FirebaseLogEventInGame("LevelProgression", "LevelStarted", "Level2");
  EXPECT_TRUE(events().empty());
  step(2);
  ASSERT_TRUE(ads.IsFirebaseInitialize);
  ads.FirebaseLogEventInGame("LevelProgression", "LevelStarted", "Level2");
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].name, "LevelProgression");
  ASSERT_EQ(events()[0].parameters.size(), 1u);
  EXPECT_EQ(events()[0].parameters[0].name, "LevelStarted");
  EXPECT_EQ(std::get<std::string>(events()[0].parameters[0].value), "Level2");
}

// The first controller outlives the scene change, so the later scene's copy finds `instance`
// taken. It has to go without clearing `instance` or the first one's subscriptions.
TEST_F(AdsTest, ASecondControllerInALaterSceneRemovesItselfAndLeavesTheFirstOneListening) {
  AdsManager& first = bootAndSettle();
  first.IsDebuging = true;
  addScene("Later", [] { content::buildAdsController(); });
  engine.scenes().loadScene("Later");
  step(2);
  EXPECT_EQ(AdsManager::instance.get(), &first);
  int controllers = 0;
  for (const auto& root : engine.roots())
    if (root->getComponent<AdsManager>()) ++controllers;
  EXPECT_EQ(controllers, 1);
  // One subscriber means that the copy left no listener behind and did not remove the first one's
  // on its way out.
  EXPECT_EQ(services::Mediation::instance().applicationStateEvent().count(), 1u);

  const std::size_t since = engine::Log::nextSerial();
  // One trip to the background and back must write each line once; a leftover second listener
  // would double them.
  mediation().setApplicationPaused(true);
  step();
  mediation().setApplicationPaused(false);
  step();
  EXPECT_EQ(logCount("PauseCheck_True", since), 1);
  EXPECT_EQ(logCount("PauseCheck_False", since), 1);
}

// ---- gates ----

TEST_F(AdsTest, TheBlockListIgnoresSpacesAndSurroundingWhiteSpaceButNotLetterCase) {
  struct Case {
    const char* model;  // the phone's model name
    const char* list;   // "device_model"
    bool access;        // GiveAccess()
  };
  const Case cases[] = {
      {"Pixel 7", "NAN", true},
      {"Pixel 7", "Pixel7", false},
      {"Pixel7", "P ixel 7", false},
      {"Pixel 7", "\t Pixel 7 \n", false},
      {"  Pixel 7 ", "Galaxy S9, Pixel 7 ,Moto G", false},
      {"Pixel 7", "pixel 7", true},
      {"Pixel 7", "PIXEL7,Galaxy", true},
      {"Pixel 7", "", true},
      {"", "Galaxy,,Moto", false},  // an empty piece is a piece
  };
  AdsManager& ads = boot();
  for (const Case& c : cases) {
    ads.deviceModel = c.model;
    // GiveAccess() reads the list from the store on each call and leaves the raw text, spaces
    // included, in `firebase_deviceModel`.
    prefs().setString(PrefKeys::DeviceModel, c.list);
    EXPECT_EQ(ads.GiveAccess(), c.access) << '"' << c.model << "\" against \"" << c.list << '"';
    EXPECT_EQ(ads.firebase_deviceModel, c.list);
  }
}

// Hours compare clock-hour numbers with "at least", minutes compare minute numbers with "more
// than". A 24 hour pause from 10:59:59 ends at 10:00:00 the next day; a 5 minute pause from
// 10:00:00 still holds at 10:05:59 and ends at 10:06:00.
TEST_F(AdsTest, TheClickLimitPauseEndsByHourNumbersOrStrictlyAfterMinutesAndSeconds) {
  struct Case {
    std::int64_t stamp;               // "LastTime"
    AdsManager::TimeFrame unit;       // selectTimeFrame
    int length;                       // time
    std::int64_t later;               // seconds from the stamp to the check
    bool ended;                       // CheckTimeDifference()
  };
  using TF = AdsManager::TimeFrame;
  const Case cases[] = {
      // Written at 10:59:59: back at 10:00:00 the next day, 23 h 0 min 1 s later.
      {k105959, TF::Hours, 24, 23 * 3600, false},
      {k105959, TF::Hours, 24, 23 * 3600 + 1, true},
      // Written at 10:00:00: exactly 24 hours.
      {k100000, TF::Hours, 24, 24 * 3600 - 1, false},
      {k100000, TF::Hours, 24, 24 * 3600, true},
      // Minute numbers and seconds must be strictly past.
      {k100000, TF::Minutes, 5, 6 * 60 - 1, false},
      {k100000, TF::Minutes, 5, 6 * 60, true},
      {k100000, TF::Seconds, 30, 30, false},
      {k100000, TF::Seconds, 30, 31, true},
  };
  AdsManager& ads = boot();
  for (const Case& c : cases) {
    ads.selectTimeFrame = c.unit;
    ads.time = c.length;
    prefs().setString(PrefKeys::LastTime, std::to_string(c.stamp));
    // The fixture's clock source reads `unixNow` at each call, so setting it moves the phone's
    // calendar without playing any frames.
    unixNow = c.stamp + c.later;
    EXPECT_EQ(ads.CheckTimeDifference(), c.ended) << "unit " << int(c.unit) << ", " << c.later << " s later";
  }
  prefs().setString(PrefKeys::LastTime, "9223372036854775807");  // the far end of the range never overflows
  ads.selectTimeFrame = TF::Seconds;
  // The stamp is the largest signed 64-bit number, so adding the 30 s pause to it would overflow.
  // Such a stamp lies far ahead of the calendar and the pause counts as still running.
  EXPECT_FALSE(ads.CheckTimeDifference());
}

// Text that is not a whole number counts as no stamp, so ads are not held back. "17e8" fails
// although it reads as a number, and the 20 digit text does not fit 64 bits.
TEST_F(AdsTest, ADamagedLastTimeStartsNoPauseAndIsReportedOnce) {
  AdsManager& ads = boot();
  EXPECT_TRUE(ads.CheckTimeDifference());  // absent
  for (const char* text : {"yesterday", "", "17e8", "99999999999999999999"}) {
    prefs().setString(PrefKeys::LastTime, text);
    const std::size_t since = engine::Log::nextSerial();
    // Two looks at the same bad text give one log line, which matters for a gate that is asked
    // again and again; the next bad text is reported anew.
    EXPECT_TRUE(ads.CheckTimeDifference()) << text;
    EXPECT_TRUE(ads.CheckTimeDifference()) << text;
    EXPECT_EQ(logCount("\"LastTime\" is not a whole number", since), 1) << text;
  }
  // White space around a good number is accepted, and a stamp of this very second means that the
  // pause has just begun.
  prefs().setString(PrefKeys::LastTime, " " + std::to_string(unixNow) + " ");
  EXPECT_FALSE(ads.CheckTimeDifference());
}

TEST_F(AdsTest, TheNetworkGateReadsReachabilityAndSaysSoWithTheDebugSwitch) {
  AdsManager& ads = boot();
  const std::size_t since = engine::Log::nextSerial();
  // Asked before the debug switch is on, so it leaves no line; the count of one below comes from
  // the carrier-data call alone.
  EXPECT_TRUE(ads.CheckNetworkAvailablity());
  device::Network::setReachability(device::Reachability::ViaCarrierDataNetwork);
  ads.IsDebuging = true;
  EXPECT_TRUE(ads.CheckNetworkAvailablity());
  device::Network::setReachability(device::Reachability::NotReachable);
  EXPECT_FALSE(ads.CheckNetworkAvailablity());
  EXPECT_EQ(logCount("Net Available_hai", since), 1);
  EXPECT_EQ(logCount("Net Available_nahi", since), 1);
}

// ---- click limit ----

TEST_F(AdsTest, TheTenthCountedClickOfARunStartsThePauseAndTakesTheBannerDown) {
  AdsManager& ads = bootAndSettle();
  // No ad has filled here, so the flags are raised by hand to see the limit clear them.
  ads.IsbannerShowing = true;
  ads.isMRECShowing = true;
  for (int click = 0; click < 9; ++click) ads.ClickCount_for_Ad();
  EXPECT_FALSE(prefs().hasKey(PrefKeys::LastTime));
  EXPECT_TRUE(ads.IsbannerShowing);
  // The tenth click does three things at once: it sets the counter back to 0, stores the current
  // Unix time as the start of the pause and takes both views down.
  ads.ClickCount_for_Ad();
  EXPECT_EQ(ads.clickcounter, 0);
  EXPECT_EQ(prefs().getString(PrefKeys::LastTime), std::to_string(unixNow));
  EXPECT_FALSE(ads.IsbannerShowing);
  EXPECT_FALSE(ads.isMRECShowing);
  EXPECT_FALSE(ads.CheckTimeDifference());
  unixNow += 24 * 3600;
  EXPECT_TRUE(ads.CheckTimeDifference());
}

// The counter lives only in the running controller and not in the store, so nine clicks and one
// more after a restart do not add up to ten.
TEST_F(AdsTest, NineClicksARestartAndOneMoreDoNotTripTheLimit) {
  AdsManager* ads = &bootAndSettle();
  for (int click = 0; click < 9; ++click) ads->ClickCount_for_Ad();
  restart();
  // restart() clears the engine and the old controller with it, so the pointer has to be taken
  // again.
  ads = &bootAndSettle();
  EXPECT_EQ(ads->clickcounter, 0);
  ads->ClickCount_for_Ad();
  EXPECT_FALSE(prefs().hasKey(PrefKeys::LastTime));
  EXPECT_TRUE(ads->CheckTimeDifference());
}

TEST_F(AdsTest, ClicksOfOtherNetworksAreLoggedButNotCounted) {
  ClickingAds* ads = nullptr;
  // The builder runs when the scene is loaded and fills `ads` through the reference, so the
  // pointer is null until then.
  addScene("Clicking", [&ads] { ads = engine::GameObject::create("Ads")->addComponent<ClickingAds>(); });
  engine.scenes().loadScene("Clicking");
  engine.scenes().endOfFrame();
  ASSERT_NE(ads, nullptr);
  // Twelve is past the limit on purpose: counted clicks would reset at the tenth and leave 2,
  // whereas exactly ten would leave the same 0 as none.
  for (int click = 0; click < 12; ++click) ads->countClick("ad_banner_clicked", adFrom("AppLovin Exchange"));
  // The network's name is compared with its letter case, so the lower-case spelling is not counted
  // either.
  ads->countClick("ad_rewarded_clicked", adFrom("google admob"));
  EXPECT_EQ(ads->clickcounter, 0);
  const std::vector<std::string> names = eventNames();
  // 13 clicks log two events each, the format's own and then "user_clicked_ad", which makes 26.
  ASSERT_EQ(names.size(), 26u);
  EXPECT_THAT(std::vector<std::string>(names.end() - 2, names.end()), ElementsAre("ad_rewarded_clicked", "user_clicked_ad"));
  ads->countClick("ad_interstitial_clicked", adFrom(AdsManager::kCountedNetwork));
  EXPECT_EQ(ads->clickcounter, 1);
}

// ---- analytics ----

TEST_F(AdsTest, ARevenueReportLogsTheImpressionWithTheRevenueAsReported) {
  AdsManager& ads = boot();  // not waiting for the services: revenue reports do not
  services::AdInfo info = adFrom("Google AdMob");
  // More digits than a float holds: the exact comparison below fails if the revenue passes through
  // one on its way to the event.
  info.revenue = 0.0123456789012345;
  ads.OnBannerAdRevenuePaidEvent(info.adUnitId, info);
  ASSERT_EQ(events().size(), 1u);
  const services::LoggedEvent& e = events()[0];
  EXPECT_EQ(e.name, "ad_impression");
  std::vector<std::string> names;
  for (const services::EventParameter& p : e.parameters) names.push_back(p.name);
  EXPECT_THAT(names, ElementsAre("ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"));
  EXPECT_EQ(std::get<std::string>(e.parameter("ad_platform")->value), "AppLovin");
  EXPECT_EQ(std::get<std::string>(e.parameter("ad_source")->value), "Google AdMob");
  EXPECT_EQ(std::get<std::string>(e.parameter("ad_unit_name")->value), "salon-banner");
  EXPECT_EQ(std::get<std::string>(e.parameter("ad_format")->value), "banner");
  EXPECT_EQ(std::get<double>(e.parameter("value")->value), 0.0123456789012345);
  EXPECT_EQ(std::get<std::string>(e.parameter("currency")->value), "USD");
}

// The count is copied once per installation, from the first remote copy to arrive, and
// "FirstTimeEnter" set to 1 marks it as taken. Later copies still update the remote value but not
// the count in use.
TEST_F(AdsTest, TheFirstRunSkipCountIsTakenOnceAndLaterRemoteChangesLeaveIt) {
  remote().setRemote("interstitial_after_attempt", "2");
  bootAndSettle();
  EXPECT_EQ(prefs().getFloat(PrefKeys::InterstitialAfterAttempt), 2.0f);
  // The first copy (the defaults, 0) already took the count over; the fetched 2 came too late.
  EXPECT_EQ(prefs().getFloat(PrefKeys::InterstitialCallAfter), 0.0f);
  EXPECT_EQ(prefs().getInt(PrefKeys::FirstTimeEnter), 1);

  // A later run starts from the activated 2 but the count is not taken again.
  prefs().setFloat(PrefKeys::InterstitialCallAfter, 1.0f);
  // The stored count of 1 differs from the default 0, the activated 2 and the coming 5, so taking
  // it over again from any of them would show.
  restart();
  remote().setRemote("interstitial_after_attempt", "5");
  bootAndSettle();
  EXPECT_EQ(prefs().getFloat(PrefKeys::InterstitialAfterAttempt), 5.0f);
  EXPECT_EQ(prefs().getFloat(PrefKeys::InterstitialCallAfter), 1.0f);
}
