#pragma once
#include <string>

#include "desktop/FrameDriver.h"

class DesktopApp;

// --screenshot FILE --frames N: N frames at a steady 60 a second of game time, the last
// written as a PNG.
class ScreenshotDriver final : public FrameDriver {
public:
  ScreenshotDriver(DesktopApp& app, std::string path, int frames) : app_(app), path_(std::move(path)), frames_(frames) {}
  int run() override;

private:
  // One frame; false once the game should stop.
  bool frame();

  DesktopApp& app_;
  std::string path_;     // where the picture goes
  int frames_ = 1;       // frames to play, the last one written
  int frame_ = 0;        // frames played
  bool failed_ = false;  // the picture could not be written
};
