// The services a run of the game installs, seen across the end of the run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>

#include "../TempFolder.h"
#include "LoopbackServer.h"
#include "ads/AdsManager.h"
#include "content/Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/services/FakeRemoteConfig.h"
#include "platform/services/RemoteConfig.h"

namespace fs = std::filesystem;

TEST(GameServices, ARemoteFetchStillInFlightWhenTheGameEndsAnswersNoOne) {
  const fs::path dir = uniqueTempFolder("game-services");
  LoopbackServer server(LoopbackServer::Mode::Silent);
  engine::ManualClock clock;
  {
    GameOptions options;
    options.dataDir = dir.string();
    options.fresh = true;
    options.remoteConfig = server.url();
    Game game(clock, options);
    game.boot();
    // The start-up chain reaches the remote fetch, which the server never answers.
    // Ten seconds of game time take the chain well past its fetch, then the worker's
    // connection, which takes real time.
    for (int frame = 0; frame < 600; ++frame) {
      clock.advance(1.0 / 60);
      game.engine().frame();
    }
    ASSERT_TRUE(server.waitForRequest(std::chrono::seconds(10)));
    EXPECT_EQ(services::RemoteConfig::instance().lastFetchStatus(), services::FetchStatus::Pending);
  }
  // The engine and its queue are gone; ending the fetch now must not post into them.
  services::RemoteConfig::install(std::make_unique<services::FakeRemoteConfig>());
  fs::remove_all(dir);
}

TEST(GameServices, AChangeOnTheRemoteServerReachesTheRunningGame) {
  const fs::path dir = uniqueTempFolder("game-services");
  // The publisher's backend: what it serves can change while the game runs.
  std::mutex mutex;
  std::string served = R"({"parameters": {"show_banner_ad": {"defaultValue": {"value": "true"}},
                                          "banner_ad_retry_delay": {"defaultValue": {"value": "45"}}}})";
  LoopbackServer server([&](const std::string&) {
    std::lock_guard lock(mutex);
    return LoopbackServer::http(served);
  });
  engine::ManualClock clock;
  {
    GameOptions options;
    options.dataDir = dir.string();
    options.fresh = true;
    options.remoteConfig = server.url();
    options.remotePollSeconds = 10;
    Game game(clock, options);
    game.boot();
    // Frames of the running game until `done` holds; the server answers in real time (bounded).
    const auto playUntil = [&](auto done) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        clock.advance(1.0 / 60);
        game.engine().frame();
      }
      return true;
    };
    const auto ads = [] { return AdsManager::instance.get(); };
    ASSERT_TRUE(playUntil([&] { return ads() && ads()->banner_ad_retry_delay == 45.0f; }))
        << "the start-up fetch brings the server's template";
    EXPECT_TRUE(ads()->show_banner_ad);

    {
      std::lock_guard lock(mutex);
      served = R"({"parameters": {"show_banner_ad": {"defaultValue": {"value": "false"}},
                                  "banner_ad_retry_delay": {"defaultValue": {"value": "90"}}}})";
    }
    const double changedAt = clock.now();
    ASSERT_TRUE(playUntil([&] { return !ads()->show_banner_ad; })) << "the next poll brings the change";
    EXPECT_EQ(ads()->banner_ad_retry_delay, 90.0f);
    EXPECT_EQ(engine::Prefs::instance().getString("show_banner_ad"), "false");

    // The game closes while the next poll may be under way: nothing answers into the gone engine.
    playUntil([&] { return clock.now() - changedAt > 25.0; });
  }
  services::RemoteConfig::install(std::make_unique<services::FakeRemoteConfig>());
  fs::remove_all(dir);
}
