// An http(s) remote template is asked for again on the engine clock, with the validators of the
// server's last answer: a changed template reaches the game as a real-time update, an unchanged
// one costs a 304, a failing or slow server leaves the last good values and the frames alone.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Time.h"
#include "platform/services/LocalRemoteConfig.h"

using namespace services;

namespace {

const char* kBannersOff = R"({"parameters": {
  "show_banner_ad": {"defaultValue": {"value": "false"}, "valueType": "BOOLEAN"},
  "banner_ad_retry_delay": {"defaultValue": {"value": "45"}, "valueType": "NUMBER"}}})";
const char* kBannersOn = R"({"parameters": {
  "show_banner_ad": {"defaultValue": {"value": "true"}, "valueType": "BOOLEAN"},
  "banner_ad_retry_delay": {"defaultValue": {"value": "45"}, "valueType": "NUMBER"}}})";

constexpr double kPoll = 30.0;  // seconds between asks in these tests

// How the template server tells a client what it last had.
enum class Validator { ETag, LastModified, None };

// A template server on 127.0.0.1 as a remote configuration backend behaves: it answers a
// conditional request for the version it holds with 304, can fail with a status, and can be
// made slow (it holds each request until released).
class TemplateServer {
public:
  explicit TemplateServer(Validator validator) : validator_(validator) {}
  ~TemplateServer() {
    release();
    server_.stop();
  }

  std::string url() const { return server_.url(); }
  // Serves `body` as a new version from now on.
  void publish(const std::string& body) {
    std::lock_guard lock(mutex_);
    body_ = body;
    ++version_;
    failWith_ = 0;
    damaged_ = false;
  }
  // Answers every request with this status and no template (0: answers normally again).
  void failWith(int status) {
    std::lock_guard lock(mutex_);
    failWith_ = status;
  }
  // Answers with a damaged template under a new version.
  void damage() {
    std::lock_guard lock(mutex_);
    damaged_ = true;
    ++version_;
  }
  // Holds every request until `release`.
  void slowDown() {
    std::lock_guard lock(mutex_);
    slow_ = true;
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      slow_ = false;
    }
    released_.notify_all();
  }
  // Closes the port: requests are refused.
  void stop() { server_.stop(); }
  int requests() const { return server_.accepted(); }
  bool waitForRequests(int count) { return server_.waitForRequests(count, std::chrono::seconds(10)); }
  // The request texts seen, in order, and how many were answered 304.
  std::vector<std::string> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  int notModified() {
    std::lock_guard lock(mutex_);
    return notModified_;
  }

private:
  std::string tag() const { return "\"v" + std::to_string(version_) + "\""; }
  std::string date() const { return "Mon, 0" + std::to_string(1 + version_ % 9) + " Jun 2026 10:00:00 GMT"; }

  std::string answer(const std::string& request) {
    std::unique_lock lock(mutex_);
    seen_.push_back(request);
    released_.wait(lock, [this] { return !slow_; });
    if (failWith_) return LoopbackServer::http("{\"error\": \"backend down\"}", failWith_);
    std::string headers;
    bool current = false;
    if (validator_ == Validator::ETag) {
      headers = "ETag: " + tag() + "\r\n";
      current = request.find("If-None-Match: " + tag() + "\r\n") != std::string::npos;
    } else if (validator_ == Validator::LastModified) {
      headers = "Last-Modified: " + date() + "\r\n";
      current = request.find("If-Modified-Since: " + date() + "\r\n") != std::string::npos;
    }
    if (current) {
      ++notModified_;
      return LoopbackServer::http("", 304, headers);
    }
    return LoopbackServer::http(damaged_ ? "{\"parameters\": [1, 2" : body_, 200, headers);
  }

  const Validator validator_;
  std::mutex mutex_;                   // guards everything below (server thread and test)
  std::condition_variable released_;  // wakes held requests
  std::string body_ = kBannersOff;     // the template served
  int version_ = 1;                    // bumped by every publish
  int failWith_ = 0;                   // status of every answer while failing
  bool damaged_ = false;               // serves a broken template
  bool slow_ = false;                  // holds requests
  std::vector<std::string> seen_;      // requests received
  int notModified_ = 0;                // 304 answers given
  LoopbackServer server_{[this](const std::string& request) { return answer(request); }};
};

struct RemotePolling : ::testing::Test {
  engine::MainThreadQueue queue;
  engine::ManualClock clock;
  std::vector<ConfigUpdate> heard;

  std::unique_ptr<LocalRemoteConfig> make(const std::string& url, double pollSeconds = kPoll,
                                          double totalTimeout = 2.0) {
    LocalRemoteConfig::Settings s;
    s.source = url;
    s.connectTimeoutSeconds = 1.0;
    s.totalTimeoutSeconds = totalTimeout;
    s.pollIntervalSeconds = pollSeconds;
    auto config = std::make_unique<LocalRemoteConfig>(s, std::make_unique<ServiceQueue>(queue, clock));
    config->setDefaults({{"show_banner_ad", true}, {"banner_ad_retry_delay", std::int64_t{20}}}, {});
    config->subscribe([this](const ConfigUpdate& u) { heard.push_back(u); });
    return config;
  }
  // Frames of 1/60 s on the simulated clock, `seconds` of them.
  void play(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      clock.advance(1.0 / 60);
      queue.drain();
    }
  }
  // Runs the main-thread queue, the clock standing still, until `done` holds; the worker and
  // the server answer in real time, so this waits on the queue (bounded).
  template <class Pred>
  bool settle(Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    queue.drain();
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      queue.waitForTask(std::chrono::milliseconds(100));
      queue.drain();
    }
    return true;
  }
  // The first fetch and activation, as the game's start-up chain makes them.
  FetchStatus start(LocalRemoteConfig& config) {
    std::optional<FetchStatus> got;
    config.fetch(0, [&](FetchStatus s) { got = s; });
    EXPECT_TRUE(settle([&] { return got.has_value(); }));
    activate(config);
    return got.value_or(FetchStatus::Pending);
  }
  void activate(LocalRemoteConfig& config) {
    bool done = false;
    config.activate([&](bool) { done = true; });
    EXPECT_TRUE(settle([&] { return done; }));
  }
  // Frames on the engine clock until the next poll starts, at most a little over one interval
  // after `from` (the last answer; default: now); the clock then stands, so an early answer
  // cannot start another.
  void untilPoll(LocalRemoteConfig& config, std::optional<double> since = {}) {
    const std::size_t before = config.pollsStarted();
    const double from = since.value_or(clock.now());
    while (config.pollsStarted() == before && clock.now() - from < kPoll + 1) {
      clock.advance(1.0 / 60);
      queue.drain();
    }
    ASSERT_EQ(config.pollsStarted(), before + 1);
    EXPECT_GE(clock.now() - from, kPoll - 1e-6) << "not before its interval";
  }
  // One interval and the poll it starts, to its answer.
  void pollOnce(LocalRemoteConfig& config, std::optional<double> since = {}) {
    untilPoll(config, since);
    ASSERT_TRUE(settle([&] { return !config.pollInFlight(); }));
  }
  static std::size_t remoteLines(std::size_t since) {
    std::size_t lines = 0;
    for (const auto& line : engine::Log::lines())
      if (line.serial >= since && line.text.find("RemoteConfig") != std::string::npos) ++lines;
    return lines;
  }
};

}  // namespace

TEST_F(RemotePolling, AChangedTemplateIsAnUpdateAndAnUnchangedOneIsNone) {
  struct Case {
    const char* what;
    Validator validator;
    const char* conditional;  // header the second ask carries; null: none
  };
  const Case cases[] = {
      {"ETag", Validator::ETag, "If-None-Match: \"v1\"\r\n"},
      {"Last-Modified", Validator::LastModified, "If-Modified-Since: Mon, 02 Jun 2026 10:00:00 GMT\r\n"},
      {"no validator", Validator::None, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    TemplateServer server(c.validator);
    auto config = make(server.url());
    ASSERT_EQ(start(*config), FetchStatus::Success);
    EXPECT_EQ(config->getValue("show_banner_ad").asString(), "false");

    // The interval counts on the engine clock, from the first answer.
    const double answered = clock.now();
    play(kPoll - 0.5);
    EXPECT_EQ(config->pollsStarted(), 0u);
    pollOnce(*config, answered);
    ASSERT_EQ(server.requests(), 2);
    const std::string second = server.seen().at(1);
    if (c.conditional) {
      EXPECT_NE(second.find(c.conditional), std::string::npos) << second;
      EXPECT_EQ(server.notModified(), 1);
    } else {
      EXPECT_EQ(second.find("If-"), std::string::npos) << second;
    }
    EXPECT_TRUE(heard.empty()) << "the same template is no update";

    server.publish(kBannersOn);
    pollOnce(*config);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].errorCode(), 0);
    EXPECT_EQ(heard[0].updatedKeys, std::vector<std::string>{"show_banner_ad"});
    EXPECT_EQ(config->getValue("show_banner_ad").asString(), "false") << "in force only once activated";
    activate(*config);
    EXPECT_EQ(config->getValue("show_banner_ad").asString(), "true");
    EXPECT_EQ(config->lastFetchStatus(), FetchStatus::Success);
  }
}

TEST_F(RemotePolling, AFailingServerKeepsTheLastGoodTemplateAndLogsOncePerRunOfFailures) {
  struct Case {
    const char* what;
    void (*fail)(TemplateServer&);
    bool recovers;  // the same address answers again afterwards
  };
  const Case cases[] = {
      {"answers 500", [](TemplateServer& s) { s.failWith(500); }, true},
      {"sends a damaged template", [](TemplateServer& s) { s.damage(); }, true},
      {"refuses the connection", [](TemplateServer& s) { s.stop(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    TemplateServer server(Validator::ETag);
    auto config = make(server.url());
    ASSERT_EQ(start(*config), FetchStatus::Success);

    const std::size_t since = engine::Log::nextSerial();
    c.fail(server);
    for (int poll = 0; poll < 3; ++poll) pollOnce(*config);
    EXPECT_EQ(remoteLines(since), 1u) << "one line for the run of failures, not one a poll";
    EXPECT_TRUE(engine::Log::contains("RemoteConfig: update failed, the values in force stay: " + server.url(), since));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NE(heard[0].errorCode(), 0);
    activate(*config);
    EXPECT_EQ(config->getValue("show_banner_ad").asString(), "false");
    EXPECT_EQ(config->getValue("banner_ad_retry_delay").asDouble(), 45.0);
    if (!c.recovers) continue;

    // Back again with a new template: an update; a later failure is a new run with its line.
    server.publish(kBannersOn);
    pollOnce(*config);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].updatedKeys, std::vector<std::string>{"show_banner_ad"});
    activate(*config);
    EXPECT_EQ(config->getValue("show_banner_ad").asString(), "true");
    c.fail(server);
    pollOnce(*config);
    pollOnce(*config);
    EXPECT_EQ(remoteLines(since), 2u);
  }
}

TEST_F(RemotePolling, AServerThatFailedAtStartDeliversItsTemplateOnceItAnswers) {
  TemplateServer server(Validator::ETag);
  server.failWith(503);
  auto config = make(server.url());
  EXPECT_EQ(start(*config), FetchStatus::Failure);
  EXPECT_EQ(config->getValue("show_banner_ad").asString(), "true") << "the defaults stay in force";
  const std::size_t since = engine::Log::nextSerial();
  pollOnce(*config);
  EXPECT_EQ(remoteLines(since), 0u) << "the start's failure already wrote its line";
  EXPECT_TRUE(heard.empty());

  server.failWith(0);
  pollOnce(*config);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].errorCode(), 0);
  activate(*config);
  EXPECT_EQ(config->getValue("show_banner_ad").asString(), "false");
}

TEST_F(RemotePolling, ASlowServerNeverHoldsUpAFrame) {
  TemplateServer server(Validator::ETag);
  auto config = make(server.url(), kPoll, /*totalTimeout=*/1.0);
  ASSERT_EQ(start(*config), FetchStatus::Success);
  server.slowDown();
  untilPoll(*config);
  ASSERT_TRUE(server.waitForRequests(2));

  // The server holds the request; the game goes on with its frames meanwhile.
  const std::size_t since = engine::Log::nextSerial();
  const auto before = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 30; ++frame) {
    clock.advance(1.0 / 60);
    queue.drain();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500))
      << "thirty frames ran in less than the request may take";
  EXPECT_TRUE(config->pollInFlight());

  // Past its time the request counts as a failure, and the last good template stays.
  ASSERT_TRUE(settle([&] { return !config->pollInFlight(); }));
  EXPECT_EQ(remoteLines(since), 1u);
  activate(*config);
  EXPECT_EQ(config->getValue("show_banner_ad").asString(), "false");

}

TEST_F(RemotePolling, AnIntervalOfZeroAsksOnlyAtStart) {
  TemplateServer server(Validator::ETag);
  auto config = make(server.url(), /*pollSeconds=*/0);
  ASSERT_EQ(start(*config), FetchStatus::Success);
  play(600);
  EXPECT_EQ(config->pollsStarted(), 0u);
  EXPECT_EQ(server.requests(), 1);
}

TEST_F(RemotePolling, QuittingWhileAPollWaitsOnTheServerDoesNotWaitForIt) {
  TemplateServer server(Validator::ETag);
  auto config = make(server.url(), kPoll, /*totalTimeout=*/60.0);  // only the quit can end it early
  ASSERT_EQ(start(*config), FetchStatus::Success);
  server.slowDown();
  untilPoll(*config);
  ASSERT_TRUE(server.waitForRequests(2));
  const auto before = std::chrono::steady_clock::now();
  config.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
  queue.drain();
  EXPECT_TRUE(heard.empty()) << "no answer reaches anyone after the service is gone";
}
