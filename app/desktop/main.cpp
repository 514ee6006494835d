// salon: the game in a window, with sound, the mouse or a finger as the player's finger.
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "desktop/AutoplayDriver.h"
#include "desktop/BenchmarkDriver.h"
#include "desktop/DesktopApp.h"
#include "desktop/DesktopOptions.h"
#include "desktop/InteractiveDriver.h"
#include "desktop/ScreenshotDriver.h"

namespace {

// The frames the command line asked for: the bot, a benchmark, a screenshot or a player.
std::unique_ptr<FrameDriver> pickDriver(const DesktopOptions& options, DesktopApp& app) {
  if (options.autoplay) return std::make_unique<AutoplayDriver>(app, *options.autoplay, options.shots);
  if (options.benchmarkFrames > 0)
    return std::make_unique<BenchmarkDriver>(app, options.benchmarkFrames, options.benchmarkPlay);
  if (!options.screenshot.empty()) return std::make_unique<ScreenshotDriver>(app, options.screenshot, options.frames);
  return std::make_unique<InteractiveDriver>(app);
}

}  // namespace

int main(int argc, char** argv) {
  // ---- options ----
  std::string error;
  const std::optional<DesktopOptions> options = DesktopOptions::parse({argv + 1, argv + argc}, error);
  if (!options) {
    std::cerr << "salon: " << error << "\n" << DesktopOptions::usage();
    return 2;
  }
  if (options->help) {
    std::cout << DesktopOptions::usage();
    return 0;
  }

  // ---- the window and the game ----
  DesktopApp app;
  if (const int failed = app.open(*options)) return failed;

  // ---- the frames, as the mode plays them ----
  return pickDriver(*options, app)->run();
}
