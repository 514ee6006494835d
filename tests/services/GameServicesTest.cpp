// The services a run of the game installs, seen across the end of the run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "../TempFolder.h"
#include "LoopbackServer.h"
#include "content/Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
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
