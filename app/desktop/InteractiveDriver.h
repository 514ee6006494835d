#pragma once
#include "desktop/FrameDriver.h"

class DesktopApp;

// A player's window: real time paced to the display, until the window closes or the game quits.
class InteractiveDriver final : public FrameDriver {
public:
  explicit InteractiveDriver(DesktopApp& app) : app_(app) {}
  int run() override;

private:
  // One frame; false once the game should stop.
  bool frame();

  DesktopApp& app_;
  int frame_ = 0;  // frames played
};
