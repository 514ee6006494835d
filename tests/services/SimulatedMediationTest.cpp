// The simulated ad network of data/mediation.json: its settings are checked whole, and its
// ads follow them the same way for the same seed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Time.h"
#include "platform/services/MediationSettings.h"
#include "platform/services/SimulatedMediation.h"

using namespace services;

namespace {

// Runs the simulated ad network on a manual clock, so that seconds of latency and show time pass
// in a few frames. Services post to the queue here, and their events reach the subscribers when
// frame() drains it. Tests either use the shipped settings as they are, or copy and tighten them
// until chance no longer plays a part. The last test leaves the simulation aside and feeds damaged
// settings texts to the parser.
struct Frames {
  engine::MainThreadQueue queue;
  engine::ManualClock clock;
  void frame(double seconds = 0.1) {
    clock.advance(seconds);
    queue.drain();
  }
};

// Reads the real data file, by a path built from the tests' folder, so a mistake in that file
// fails these tests as well.
mediationsettings::Settings shipped() {
  const auto loaded = mediationsettings::load(std::string(SALON_TESTS_DIR) + "/../data/mediation.json");
  EXPECT_TRUE(loaded.ok()) << loaded.error;
  return loaded.settings;
}

// What one run of 200 interstitial loads gave: "fill network revenue" or "none", in order.
std::vector<std::string> loads(std::uint64_t seed) {
  Frames frames;
  SimulatedMediation ads(shipped(), seed, std::make_unique<ServiceQueue>(frames.queue, frames.clock));
  ads.initialize();
  frames.frame();
  std::vector<std::string> seen;
  AdEvents& e = ads.events(AdFormat::Interstitial);
  e.loaded.subscribe([&](const std::string&, const AdInfo& i) { seen.push_back(i.networkName + " " + std::to_string(i.revenue)); });
  // A load ends in either this event or the one above, which is why 200 loads must give 200
  // entries.
  e.loadFailed.subscribe([&](const std::string&, const AdError&) { seen.push_back("none"); });
  for (int i = 0; i < 200; ++i) {
    ads.load(AdFormat::Interstitial, "inter");
    frames.frame(3.1);  // past the slowest latency
    // Clears a loaded ad away so that the next round starts a new load; after a failed load there
    // is nothing to destroy.
    if (ads.isReady(AdFormat::Interstitial, "inter")) ads.destroy(AdFormat::Interstitial, "inter");
  }
  return seen;
}

}  // namespace

TEST(SimulatedMediation, TheSameSeedGivesTheSameAdsAndTheSettingsShapeThem) {
  const std::vector<std::string> first = loads(7);
  ASSERT_EQ(first.size(), 200u);
  EXPECT_EQ(first, loads(7));
  // Whole sequences are compared, so one differing fill, network or revenue among the 200 is
  // enough.
  EXPECT_NE(first, loads(8));
  int fills = 0;
  for (const std::string& s : first) fills += s != "none";
  // About 170 of 200 are expected. The bounds are wide, and with a fixed seed the count does not
  // vary from run to run; it can move when the settings or the way random numbers are drawn
  // change.
  EXPECT_GT(fills, 140);  // fill rate 0.85
  EXPECT_LT(fills, 195);
  const auto settings = shipped();
  for (const std::string& s : first) {
    if (s == "none") continue;
    bool known = false;
    // Entry 1 must be the interstitial format, the one loads() asks for; reordering the formats
    // would compare against the wrong networks.
    for (const auto& n : settings.formats[1].networks) {
      // The space after the name keeps a network "A" from matching an entry of "AB".
      if (s.rfind(n.name + " ", 0) != 0) continue;
      const double revenue = std::stod(s.substr(n.name.size() + 1));
      // The revenue was written with six decimals, so rounding may put it slightly outside the
      // range; 1e-6 covers that.
      known = revenue >= n.revenueMin - 1e-6 && revenue <= n.revenueMax + 1e-6;
    }
    EXPECT_TRUE(known) << s;
  }
}

TEST(SimulatedMediation, AFullScreenAdClosesItselfAfterTheShowTimeARewardedOneRewardingFirst) {
  Frames frames;
  auto settings = shipped();
  // Takes chance out: every load fills, the latency is exactly one second and no ad is clicked.
  // The show time is left as shipped.
  for (auto& f : settings.formats) {
    f.fillRate = 1;
    f.latencyMin = f.latencyMax = 1.0;
    f.clickRate = 0;
  }
  SimulatedMediation ads(settings, 1, std::make_unique<ServiceQueue>(frames.queue, frames.clock));
  ads.initialize();
  frames.frame();
  std::vector<std::string> heard;
  AdEvents& e = ads.events(AdFormat::Rewarded);
  e.loaded.subscribe([&](const std::string&, const AdInfo&) { heard.push_back("loaded"); });
  e.displayed.subscribe([&](const std::string&, const AdInfo&) { heard.push_back("displayed"); });
  e.rewardReceived.subscribe([&](const std::string&, const AdReward&, const AdInfo&) { heard.push_back("reward"); });
  e.hidden.subscribe([&](const std::string&, const AdInfo&) { heard.push_back("hidden"); });
  // Goes into the same list as the ad events, so that the order between the two kinds is checked
  // too.
  ads.applicationStateEvent().subscribe([&](bool paused) { heard.push_back(paused ? "paused" : "resumed"); });

  ads.load(AdFormat::Rewarded, "rw");
  frames.frame(0.9);
  EXPECT_TRUE(heard.empty());
  // 1.1 seconds in all, past the latency of 1.0.
  frames.frame(0.2);
  ASSERT_TRUE(ads.isReady(AdFormat::Rewarded, "rw"));
  ads.show(AdFormat::Rewarded, "rw");
  // Still open after 4.0 seconds and closed after 5.1, so the shipped show time has to lie between
  // the two.
  frames.frame(4.0);
  EXPECT_TRUE(ads.showing(AdFormat::Rewarded));
  frames.frame(1.1);
  // One more frame delivers what closing the ad has queued.
  frames.frame();
  EXPECT_FALSE(ads.showing(AdFormat::Rewarded));
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "displayed", "paused", "reward", "hidden", "resumed"}));
}

// A request that cannot be met is answered by an event and not by an error from the call, so
// callers can treat it like any other failed load or show.
TEST(SimulatedMediation, AskingOutOfTurnAnswersWithAFailureEventNextFrame) {
  Frames frames;
  SimulatedMediation ads(shipped(), 1, std::make_unique<ServiceQueue>(frames.queue, frames.clock));
  int loadFailed = 0, displayFailed = 0;
  ads.events(AdFormat::AppOpen).loadFailed.subscribe([&](const std::string&, const AdError&) { ++loadFailed; });
  ads.events(AdFormat::AppOpen).displayFailed.subscribe([&](const std::string&, const AdError&, const AdInfo&) { ++displayFailed; });
  ads.load(AdFormat::AppOpen, "ao");  // before initialise
  ads.show(AdFormat::AppOpen, "ao");  // nothing loaded
  EXPECT_EQ(loadFailed + displayFailed, 0) << "never inside the call";
  frames.frame();
  EXPECT_EQ(loadFailed, 1);
  EXPECT_EQ(displayFailed, 1);
  EXPECT_FALSE(ads.showing(AdFormat::AppOpen));
}

TEST(MediationSettings, DamagedSettingsAreRefusedNamingTheFileTheEntryAndTheField) {
  // NETWORK marks the place in the last format where a case puts its own entry. It is not valid
  // JSON until replaced, and the lower-case "networks" keys do not match the search.
  const std::string good = R"({"formats": {
    "banner": {"fillRate": 1, "latency": [0, 1], "networks": [{"name": "A", "weight": 1, "revenue": [0, 0.1]}]},
    "interstitial": {"fillRate": 1, "latency": [0, 1], "networks": [{"name": "A", "weight": 1, "revenue": [0, 0.1]}]},
    "rewarded": {"fillRate": 1, "latency": [0, 1], "networks": [{"name": "A", "weight": 1, "revenue": [0, 0.1]}]},
    "appopen": {"fillRate": 1, "latency": [0, 1], "networks": [{"name": "A", "weight": 1, "revenue": [0, 0.1]}]},
    "mrec": {"fillRate": 1, "latency": [0, 1], "networks": [NETWORK]}}})";
  const auto with = [&](const std::string& network) {
    std::string text = good;
    text.replace(text.find("NETWORK"), 7, network);
    return text;
  };
  // The undamaged text has to pass first; otherwise the refusals below could come from the common
  // part.
  const std::string valid = with(R"({"name": "A", "weight": 1, "revenue": [0, 0.1]})");
  EXPECT_TRUE(mediationsettings::parse(valid, "mediation.json").ok());
  struct Case {
    std::string text;
    std::string mentions;
  };
  // The last two cases edit the first match, which belongs to the banner format. Renaming it to
  // "poster" leaves one format unknown and another missing, and the message is expected to name
  // the unknown one.
  const Case cases[] = {
      {"{", "mediation.json: not valid JSON"},
      {R"({"formats": {}})", "format \"banner\" is missing"},
      {with(R"({"name": "A", "weight": 1, "revenue": [0.2, 0.1]})"), "format \"mrec\": network 0: field \"revenue\" has its least above its most"},
      {with(R"({"name": "", "weight": 1, "revenue": [0, 0.1]})"), "network 0: field \"name\""},
      {with(R"({"name": "A", "weight": 0, "revenue": [0, 0.1]})"), "field \"weight\" must be above 0"},
      {with(R"({"name": "A", "weight": "1", "revenue": [0, 0.1]})"), "field \"weight\" is not a number"},
      {with(R"({"name": "A", "weight": 1, "revenue": [0, 1000]})"), "field \"revenue\" most is 1000"},
      {std::string(valid).replace(valid.find("\"fillRate\": 1"), 13, "\"fillRate\": 1.5"), "format \"banner\": field \"fillRate\" is 1.5"},
      {std::string(valid).replace(valid.find("banner"), 6, "poster"), "format \"poster\" is not"},
  };
  for (const Case& c : cases) {
    const auto result = mediationsettings::parse(c.text, "mediation.json");
    EXPECT_FALSE(result.ok()) << c.mentions;
    // Searched for anywhere in the message, since most cases quote only its middle.
    EXPECT_NE(result.error.find(c.mentions), std::string::npos) << result.error;
  }
}
