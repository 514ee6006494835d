/*
 * Plays the levels by handing the bot frame() as the callback that moves the game on. A stage
 * report goes to takeStage(), which sets shotPath_ and calls frame() at once, so that frame is
 * drawn and saved and the path cleared. A picture that cannot be written sets failed_, which makes
 * frame() return false and run() return 1.
 */
#include "desktop/AutoplayDriver.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include "content/Game.h"
#include "sim/Autoplay.h"

namespace {
constexpr int kBadUsage = 2;        // exit code: the level list cannot be read
constexpr int kKeepAliveFrames = 60;  // while taking pictures, one frame in this many is drawn anyway
}  // namespace

AutoplayDriver::AutoplayDriver(DesktopApp& app, std::string levels, std::string shots)
    : app_(app),
      levels_(std::move(levels)),
      shots_(std::move(shots)),
      pacing_(shots_.empty() ? DesktopApp::Pacing::RealTime : DesktopApp::Pacing::FixedStep) {}

int AutoplayDriver::run() {
  std::string error;
  const std::optional<std::vector<int>> levels = Autoplay::parseLevels(levels_, error);
  if (!levels) {
    std::cerr << "salon: " << error << "\n";
    return kBadUsage;
  }
  int missed = 0;
  {  // the bot is done with the game before the game shuts down
    Autoplay bot(app_.game(), [this] { return frame(); });
    if (!shots_.empty()) {
      std::filesystem::create_directories(shots_);
      bot.onStage([this](int level, const std::string& stage) { takeStage(level, stage); });
    }
    missed = bot.play(*levels, Autoplay::Aim::Complete, std::cout);
  }
  // quit() is skipped here; DesktopApp's destructor still removes the scratch folder.
  if (failed_) return 1;
  app_.quit();
  return missed == 0 ? 0 : 1;
}

void AutoplayDriver::takeStage(int level, const std::string& stage) {
  char name[64];
  // Level 3 at stage "tool" gives level03-tool.png.
  std::snprintf(name, sizeof name, "level%02d-%s.png", level, stage.c_str());
  shotPath_ = (std::filesystem::path(shots_) / name).string();
  frame();  // the stage drawn and written
}

bool AutoplayDriver::frame() {
  app_.beginFrame();
  // A minimised window runs no game step, but the bot goes on while the window is open.
  if (!app_.pollInput(frame_)) return app_.windowOpen();
  app_.advanceClock(pacing_);
  app_.runGame();
  // The game has already run by now. The count moves only when no picture is waiting, and its
  // 60th, 120th and so on fall through to be drawn.
  if (!shots_.empty() && shotPath_.empty() && ++undrawn_ % kKeepAliveFrames != 0)
    return app_.windowOpen() && !app_.game().closed();
  app_.drawPicture(pacing_, true);
  app_.finishDrawing(false);
  ++frame_;
  if (!shotPath_.empty() && !app_.saveScreenshot(shotPath_, frame_)) {
    failed_ = true;
    return false;
  }
  shotPath_.clear();
  app_.present();
  if (pacing_ == DesktopApp::Pacing::RealTime) app_.waitForRefresh();
  app_.endFrame();
  app_.awayAndBackAfter(frame_);
  return app_.playing();
}
