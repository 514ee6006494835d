// The scripted services the simulator and the game's tests drive: answers arrive on the main
// thread at the start of a later frame, never inside the call that asked.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Time.h"
#include "platform/services/FakeDependencyCheck.h"
#include "platform/services/FakeRemoteConfig.h"
#include "platform/services/LocalDependencyCheck.h"
#include "platform/services/ScriptedMediation.h"

using namespace services;

namespace {

// A main-thread queue and clock standing in for the engine's frame loop.
struct Frames {
  // Stands in for the frame loop, so that the tests decide when a service may answer. Services
  // post their results to this queue, and a callback runs only when frame() drains it. Most tests
  // therefore ask, check that nothing has happened yet, run a frame and then check the answer.
  // Time is the manual clock's, so latencies pass without real waiting.
  engine::MainThreadQueue queue;
  engine::ManualClock clock;
  // Each call wraps the same queue and clock, so several services could share one frame loop.
  // Declare Frames before the service, so that it is destroyed after it.
  std::unique_ptr<ServiceQueue> serviceQueue() { return std::make_unique<ServiceQueue>(queue, clock); }
  // One frame of `seconds`: the clock moves, then queued results run.
  void frame(double seconds = 1.0 / 60) {
    // The clock moves first, so a result that falls due within this step is delivered by the drain
    // of the same frame.
    clock.advance(seconds);
    queue.drain();
  }
};

}  // namespace

// The status is fixed at the moment of asking: Missing is set, the question asked, then Available
// set before the frame runs, and the answer must still be Missing.
TEST(ScriptedServices, DependencyCheckAnswersNextFrameWithTheStatusOfTheMomentAsked) {
  Frames frames;
  FakeDependencyCheck check(frames.serviceQueue());
  check.setStatus(DependencyStatus::Missing);
  std::vector<DependencyStatus> answers;
  check.checkAndFixDependencies([&](DependencyStatus s) { answers.push_back(s); });
  check.setStatus(DependencyStatus::Available);
  EXPECT_TRUE(answers.empty());
  frames.frame();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(statusName(answers[0]), "Missing");
  EXPECT_EQ(statusFromName("OK"), DependencyStatus::Available);
  EXPECT_EQ(statusFromName("missing"), DependencyStatus::Missing);
  // An unknown word gives an empty optional, not some fallback status.
  EXPECT_FALSE(statusFromName("fine").has_value());
}

TEST(ScriptedServices, RemoteValuesMoveFromDefaultsToFetchedOnlyOnActivation) {
  Frames frames;
  FakeRemoteConfig config(frames.serviceQueue());
  bool defaultsIn = false;
  config.setDefaults({{"show_banner_ad", true}, {"banner_ad_retry_delay", std::int64_t{20}}, {"device_model", std::string("NAN")}},
                     [&] { defaultsIn = true; });
  EXPECT_FALSE(defaultsIn);
  frames.frame();
  EXPECT_TRUE(defaultsIn);
  EXPECT_EQ(config.getValue("show_banner_ad").asString(), "true");
  EXPECT_EQ(config.getValue("banner_ad_retry_delay").asDouble(), 20.0);
  // A key found in neither the defaults nor the remote values is no error; its source is Static.
  EXPECT_EQ(config.getValue("unknown").source, ValueSource::Static);

  // Changes only what the next fetch will find. The value in force follows after both a fetch and
  // an activation.
  config.setRemote("show_banner_ad", "false");
  FetchStatus fetched = FetchStatus::Pending;
  config.fetch(0, [&](FetchStatus s) { fetched = s; });
  frames.frame();
  EXPECT_EQ(fetched, FetchStatus::Success);
  EXPECT_EQ(config.getValue("show_banner_ad").asString(), "true") << "fetched values wait for activation";
  bool changed = false;
  config.activate([&](bool c) { changed = c; });
  frames.frame();
  EXPECT_TRUE(changed);
  EXPECT_EQ(config.getValue("show_banner_ad").asString(), "false");
  EXPECT_EQ(config.getValue("show_banner_ad").source, ValueSource::Remote);

  config.failNextFetch();
  // The remote side now says true while false is in force, so a failed fetch that kept its values
  // would show up after the activation below.
  config.setRemote("show_banner_ad", "true");
  config.fetch(0, [&](FetchStatus s) { fetched = s; });
  // The new fetch replaces the earlier Success at once, before a frame has run.
  EXPECT_EQ(config.lastFetchStatus(), FetchStatus::Pending);
  frames.frame();
  EXPECT_EQ(fetched, FetchStatus::Failure);
  // An empty callback is allowed; the activation has to go through without one.
  config.activate({});
  frames.frame();
  EXPECT_EQ(config.getValue("show_banner_ad").asString(), "false") << "a failed fetch keeps the values in force";
}

TEST(ScriptedServices, PublishTellsSubscribersWhichKeysChangedOrWhyNot) {
  Frames frames;
  FakeRemoteConfig config(frames.serviceQueue());
  std::vector<ConfigUpdate> heard;
  const SubscriptionId id = config.subscribe([&](const ConfigUpdate& u) { heard.push_back(u); });
  config.setRemote("show_mrec_ad", "true");
  config.publish();
  EXPECT_TRUE(heard.empty());
  frames.frame();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].errorCode(), 0);
  EXPECT_EQ(heard[0].updatedKeys, std::vector<std::string>{"show_mrec_ad"});

  // The failure set for the next fetch also applies to a publish: subscribers are still told, this
  // time with a nonzero error code.
  config.failNextFetch();
  config.publish();
  frames.frame();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_NE(heard[1].errorCode(), 0);

  // Without this the publish below would bring the count to three.
  config.unsubscribe(id);
  config.publish();
  frames.frame();
  EXPECT_EQ(heard.size(), 2u);
}

TEST(ScriptedServices, MediationLoadWaitsForTheScriptThenAnswersAfterItsLatency) {
  Frames frames;
  ScriptedMediation ads(frames.serviceQueue());
  bool started = false;
  ads.initializedEvent().subscribe([&](const MediationConfiguration&) { started = true; });
  ads.initialize();
  EXPECT_FALSE(ads.isInitialized());
  frames.frame();
  EXPECT_TRUE(started);

  std::vector<std::string> heard;
  AdEvents& events = ads.events(AdFormat::Interstitial);
  events.loaded.subscribe([&](const std::string&, const AdInfo& i) { heard.push_back("loaded " + i.networkName); });
  events.displayed.subscribe([&](const std::string&, const AdInfo&) { heard.push_back("displayed"); });
  events.revenuePaid.subscribe([&](const std::string&, const AdInfo& i) { heard.push_back("paid " + std::to_string(i.revenue)); });
  events.hidden.subscribe([&](const std::string&, const AdInfo&) { heard.push_back("hidden"); });

  ads.load(AdFormat::Interstitial, "inter-1");
  // Five seconds is longer than the latency set later, so the silence shows that the load waits
  // for the script and not for time to pass.
  frames.frame(5.0);
  EXPECT_TRUE(heard.empty()) << "no word from the script yet";
  ads.setNetwork(AdFormat::Interstitial, "Google AdMob");
  ads.setRevenue(AdFormat::Interstitial, 0.25);
  ads.setLatency(AdFormat::Interstitial, 1.0);
  // Comes after network, revenue and latency because it releases the waiting load. The latency
  // counts from here: were it counted from load(), the five seconds already gone would have used
  // it up.
  ads.setFill(AdFormat::Interstitial, true);
  frames.frame(0.5);
  EXPECT_FALSE(ads.isReady(AdFormat::Interstitial, "inter-1"));
  // 0.5 and 0.6 make 1.1 seconds, just past the latency of 1.0.
  frames.frame(0.6);
  EXPECT_TRUE(ads.isReady(AdFormat::Interstitial, "inter-1"));
  EXPECT_EQ(heard, std::vector<std::string>{"loaded Google AdMob"});

  ads.show(AdFormat::Interstitial, "inter-1");
  // The state changes inside the call, while the event telling of it waits for a frame. Closing
  // the ad below works the same way.
  EXPECT_TRUE(ads.showing(AdFormat::Interstitial));
  EXPECT_EQ(heard.size(), 1u) << "displayed waits for the next frame";
  frames.frame();
  EXPECT_TRUE(ads.closeFullScreen());
  EXPECT_FALSE(ads.showing(AdFormat::Interstitial));
  frames.frame();
  // std::to_string writes six decimals, so 0.25 reads as 0.250000.
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded Google AdMob", "displayed", "paid 0.250000", "hidden"}));
}

TEST(ScriptedServices, BannerIsShowingOnlyWhenLoadedAndVisible) {
  Frames frames;
  ScriptedMediation ads(frames.serviceQueue());
  ads.initialize();
  frames.frame();
  int paid = 0;
  ads.events(AdFormat::Banner).revenuePaid.subscribe([&](const std::string&, const AdInfo&) { ++paid; });
  ads.createAdView(AdFormat::Banner, "banner-1", AdViewPosition::BottomCenter);
  ads.setFill(AdFormat::Banner, true);
  ads.load(AdFormat::Banner, "banner-1");
  // Shown before the load has been answered: the wish to be visible is kept, and the banner counts
  // as showing once the ad is there.
  ads.show(AdFormat::Banner, "banner-1");
  EXPECT_FALSE(ads.showing(AdFormat::Banner));
  // Two frames leave room for the answer to the load and for events that it queues in turn.
  frames.frame();
  frames.frame();
  EXPECT_TRUE(ads.showing(AdFormat::Banner));
  EXPECT_EQ(paid, 1);
  ads.hide(AdFormat::Banner, "banner-1");
  EXPECT_FALSE(ads.showing(AdFormat::Banner));
}

TEST(LocalServices, DependencyCheckNeedsAWritableDataFolder) {
  Frames frames;
  const std::string writable = ::testing::TempDir();
  // The second folder is never created, so nothing can be written there and the check must answer
  // Denied.
  for (const auto& [folder, expected] : {std::pair{writable, DependencyStatus::Available},
                                         std::pair{writable + "/no-such-folder", DependencyStatus::Denied}}) {
    LocalDependencyCheck check(folder, frames.serviceQueue());
    std::optional<DependencyStatus> answer;
    check.checkAndFixDependencies([&](DependencyStatus s) { answer = s; });
    EXPECT_FALSE(answer.has_value());
    frames.frame();
    // An empty optional equals no status, so this also fails when no answer came.
    EXPECT_EQ(answer, expected) << folder;
  }
}
