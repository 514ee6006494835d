/*
 * Runs the autoplay bot on a game whose time is simulated: for each frame the bot asks for, the
 * callback moves the manual clock one step and then runs the engine once. The results are read out
 * while the game still exists. The inner block then ends, so bot and game are gone before a
 * scratch folder is deleted.
 */
#include "sim/HeadlessAutoplay.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "content/Game.h"
#include "platform/device/Application.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace fs = std::filesystem;

int HeadlessAutoplay::play(const std::vector<int>& levels, Autoplay::Aim aim, std::ostream& out) {
  static std::atomic<int> runNumber{0};
  GameOptions game = options_.game;
  fs::path scratch;
  if (game.dataDir.empty()) {
    // The process id keeps parallel processes apart, and the counter keeps runs within one process
    // apart.
    scratch = fs::temp_directory_path() /
              ("salon-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(runNumber++));
    game.dataDir = scratch.string();
    game.fresh = true;
  }
  int missed = 0;
  {
    engine::ManualClock clock;
    device::Device::setSystemMemorySize(4096);
    Game salon(clock, game);
    const double step = 1.0 / double(options_.fps);
    Autoplay bot(salon, [&] {
      clock.advance(step);
      salon.engine().frame();
      if (device::Application::quitRequested()) salon.quit();
      return !salon.closed();
    });
    missed = bot.play(levels, aim, out);
    runs_ = bot.runs();
    gameSeconds_ = clock.now();
  }
  std::error_code ignored;
  if (!scratch.empty()) fs::remove_all(scratch, ignored);
  return missed;
}
