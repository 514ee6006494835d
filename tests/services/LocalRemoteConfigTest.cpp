// The remote configuration the desktop game uses: a template file or an http(s) address read
// on a worker, activated values cached for the next run, file changes as real-time updates.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "../TempFolder.h"
#include "LoopbackServer.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Time.h"
#include "platform/services/LocalRemoteConfig.h"

using namespace services;
namespace fs = std::filesystem;

namespace {

// Drives LocalRemoteConfig against a template file or a loopback server, with the test playing the
// main thread. The worker's answers come back through the fixture's queue, so a callback runs only
// while frameUntil drains it. The usual order is defaults, fetch, activate, then getValue, since a
// fetched value counts only once activated. This template's values, false and 45, differ from the
// defaults true and 20 used below, so a value read back tells where it came from.
const char* kTemplate = R"({"parameters": {
  "show_banner_ad": {"defaultValue": {"value": "false"}, "valueType": "BOOLEAN"},
  "banner_ad_retry_delay": {"defaultValue": {"value": "45"}, "valueType": "NUMBER"}}})";

struct RemoteFolder : ::testing::Test {
  fs::path dir = uniqueTempFolder("remote");
  std::string templatePath = (dir / "remote_config.json").string();
  std::string cachePath = (dir / "remote_config_cache.json").string();
  // Handed to each service a test makes. As fixture members they outlive the services, which are
  // locals of the test bodies.
  engine::MainThreadQueue queue;
  engine::ManualClock clock;

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    write(kTemplate);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next line asks for a look at it.
  void write(const std::string& text) { std::ofstream(templatePath, std::ios::trunc) << text; }

  std::unique_ptr<LocalRemoteConfig> make(std::string source) {
    LocalRemoteConfig::Settings s;
    s.source = std::move(source);
    s.cachePath = cachePath;
    // Short limits keep the failing cases quick: a silent server is given up after about 0.3
    // seconds, far inside the 10 seconds frameUntil allows.
    s.connectTimeoutSeconds = 0.5;
    s.totalTimeoutSeconds = 0.3;
    s.watchIntervalSeconds = 0;  // the tests look on demand
    return std::make_unique<LocalRemoteConfig>(s, std::make_unique<ServiceQueue>(queue, clock));
  }
  // Runs frames until `done` holds; the worker answers in real time, so this waits (bounded).
  template <class Pred>
  bool frameUntil(Pred done) {
    // The bound is in real time, because the manual clock moves only when this loop moves it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // The wait is cut at 100 ms so that the clock still advances and the deadline is still
      // checked when nothing arrives.
      queue.waitForTask(std::chrono::milliseconds(100));  // the worker's answer, or a timed task
      clock.advance(1.0 / 60);
      queue.drain();
    }
    return true;
  }
  FetchStatus fetchAndWait(RemoteConfig& config) {
    std::optional<FetchStatus> got;
    config.fetch(0, [&](FetchStatus s) { got = s; });
    EXPECT_TRUE(frameUntil([&] { return got.has_value(); }));
    // Pending stands for no answer at all; it equals neither Success nor Failure, so the caller's
    // comparison fails too.
    return got.value_or(FetchStatus::Pending);
  }
  void activateAndWait(RemoteConfig& config) {
    bool done = false;
    // The result is ignored, but the callback must come even when there is nothing new to
    // activate, as after a failed fetch; otherwise the wait runs out.
    config.activate([&](bool) { done = true; });
    EXPECT_TRUE(frameUntil([&] { return done; }));
  }
};

}  // namespace

TEST_F(RemoteFolder, FetchedValuesBecomeActiveAndTheNextRunStartsFromThem) {
  {
    auto config = make(templatePath);
    config->setDefaults({{"show_banner_ad", true}, {"banner_ad_retry_delay", std::int64_t{20}}}, {});
    EXPECT_EQ(config->getValue("show_banner_ad").asString(), "true");
    ASSERT_EQ(fetchAndWait(*config), FetchStatus::Success);
    activateAndWait(*config);
    EXPECT_EQ(config->getValue("show_banner_ad").asString(), "false");
    EXPECT_EQ(config->getValue("banner_ad_retry_delay").asDouble(), 45.0);
  }  // the cache is written by the worker before it stops
  // No fetch is made on this second instance, so the false read below can come only from the cache
  // file, and it must win over the default true.
  auto next = make(templatePath);
  next->setDefaults({{"show_banner_ad", true}}, {});
  EXPECT_EQ(next->getValue("show_banner_ad").asString(), "false") << "the first copy starts from the cache";
  EXPECT_EQ(next->getValue("show_banner_ad").source, ValueSource::Remote);
}

TEST_F(RemoteFolder, ARefusedTemplateKeepsTheValuesInForceAndLogsOneLine) {
  auto config = make(templatePath);
  ASSERT_EQ(fetchAndWait(*config), FetchStatus::Success);
  activateAndWait(*config);
  // "soon" is no number although the type says NUMBER. The whole template is refused, so the 45
  // activated before has to survive both the fetch and the activation that follows.
  write(R"({"parameters": {"banner_ad_retry_delay": {"defaultValue": {"value": "soon"}, "valueType": "NUMBER"}}})");
  const std::size_t since = engine::Log::nextSerial();
  EXPECT_EQ(fetchAndWait(*config), FetchStatus::Failure);
  EXPECT_EQ(config->lastFetchStatus(), FetchStatus::Failure);
  activateAndWait(*config);
  EXPECT_EQ(config->getValue("banner_ad_retry_delay").asDouble(), 45.0);
  std::size_t lines = 0;
  for (const auto& line : engine::Log::lines())
    if (line.serial >= since && line.text.find("RemoteConfig") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1u);
  EXPECT_TRUE(engine::Log::contains("remote_config.json: parameter \"banner_ad_retry_delay\"", since));
}

TEST_F(RemoteFolder, AChangedTemplateFileIsARealTimeUpdate) {
  auto config = make(templatePath);
  std::vector<ConfigUpdate> heard;
  config->subscribe([&](const ConfigUpdate& u) { heard.push_back(u); });
  // Gives the service values in force, against which a later look at the file can be compared.
  ASSERT_EQ(fetchAndWait(*config), FetchStatus::Success);
  activateAndWait(*config);
  config->checkForUpdate();
  // The worker takes its tasks in turn: once this fetch is answered it has looked at the file,
  // and any update it found has been delivered. Only then is the file written again.
  ASSERT_EQ(fetchAndWait(*config), FetchStatus::Success);
  EXPECT_TRUE(heard.empty()) << "an unchanged file is no update";

  // Only show_banner_ad gets another value; the delay stays 45. Both lose their valueType, and the
  // update must still name just the one key.
  write(R"({"parameters": {"show_banner_ad": {"defaultValue": {"value": "true"}}, "banner_ad_retry_delay": {"defaultValue": {"value": "45"}}}})");
  config->checkForUpdate();
  ASSERT_TRUE(frameUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard[0].errorCode(), 0);
  EXPECT_EQ(heard[0].updatedKeys, std::vector<std::string>{"show_banner_ad"});
  activateAndWait(*config);
  EXPECT_EQ(config->getValue("show_banner_ad").asString(), "true");

  // Unreadable content is also announced to subscribers, as an update with a nonzero error code,
  // and activating afterwards leaves the earlier "true" in place.
  write("{ damaged");
  config->checkForUpdate();
  ASSERT_TRUE(frameUntil([&] { return heard.size() == 2; }));
  EXPECT_NE(heard[1].errorCode(), 0);
  activateAndWait(*config);
  EXPECT_EQ(config->getValue("show_banner_ad").asString(), "true");
}

TEST_F(RemoteFolder, NetworkRoadAnswersFailsOnSilenceAndOnGarbage) {
  struct Case {
    const char* what;
    LoopbackServer::Mode mode;
    std::string reply;
    FetchStatus expected;
  };
  const Case cases[] = {
      {"answers", LoopbackServer::Mode::Answer, LoopbackServer::http(kTemplate), FetchStatus::Success},
      {"never answers", LoopbackServer::Mode::Silent, "", FetchStatus::Failure},
      {"sends garbage", LoopbackServer::Mode::Answer, "\x01\x02 not http at all \xff\r\n\r\n", FetchStatus::Failure},
      {"sends a broken body", LoopbackServer::Mode::Answer, LoopbackServer::http("{\"parameters\": [1, 2"), FetchStatus::Failure},
      {"refuses", LoopbackServer::Mode::Answer, LoopbackServer::http("nope", 500), FetchStatus::Failure},
      {"sends a huge answer", LoopbackServer::Mode::Answer, LoopbackServer::http(std::string(3 << 20, ' ')), FetchStatus::Failure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(cachePath);  // each server meets a new installation
    // Declared before the service, so it is destroyed after it: the server is still running while
    // the service shuts down.
    LoopbackServer server(c.mode, c.reply);
    auto config = make(server.url());
    config->setDefaults({{"show_banner_ad", true}}, {});
    std::optional<FetchStatus> got;
    const auto before = std::chrono::steady_clock::now();
    config->fetch(0, [&](FetchStatus s) { got = s; });
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50)) << "fetch never blocks the caller";
    // No frame has run since the call, so the status must still be Pending, however quickly the
    // server replied.
    EXPECT_EQ(config->lastFetchStatus(), FetchStatus::Pending);
    ASSERT_TRUE(frameUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, c.expected);
    activateAndWait(*config);
    // The default is true and the template says false, so the text shows whether the reply took
    // effect or the default stayed.
    EXPECT_EQ(config->getValue("show_banner_ad").asString(), c.expected == FetchStatus::Success ? "false" : "true");
  }
}

TEST_F(RemoteFolder, QuittingDuringAFetchThatNeverEndsDoesNotWaitForIt) {
  LoopbackServer server(LoopbackServer::Mode::Silent);
  // Built by hand instead of with make(), whose 0.3 second limit would end the fetch by itself and
  // hide whether quitting cancels it.
  LocalRemoteConfig::Settings s;
  s.source = server.url();
  s.totalTimeoutSeconds = 60;  // only the cancel can end it early
  auto config = std::make_unique<LocalRemoteConfig>(s, std::make_unique<ServiceQueue>(queue, clock));
  bool answered = false;
  config->fetch(0, [&](FetchStatus) { answered = true; });
  // Waits until the connection is taken, so that the service is destroyed in the middle of a fetch
  // and not before the worker has started it.
  ASSERT_TRUE(frameUntil([&] { return server.accepted() > 0; }));
  const auto before = std::chrono::steady_clock::now();
  config.reset();
  // Five seconds is far below the 60 second limit, so passing means that the fetch was cut short.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
  // Runs whatever was still queued when the service went away; a leftover answer would set the
  // flag here.
  queue.drain();
  EXPECT_FALSE(answered) << "no continuation runs after the service is gone";
}
