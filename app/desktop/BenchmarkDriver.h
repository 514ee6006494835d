#pragma once
#include "desktop/BenchmarkPlay.h"
#include "desktop/FrameStats.h"
#include "desktop/FrameDriver.h"

class DesktopApp;

// --benchmark-frames N: N frames at a steady 60 a second of game time, each timed to the end
// of its drawing, then the figures; with `playFirst` the salon level is first played into its
// tool and only the frames with the tool in use are timed.
class BenchmarkDriver final : public FrameDriver {
public:
  BenchmarkDriver(DesktopApp& app, int frames, bool playFirst);
  int run() override;

private:
  // One frame; false once the game should stop.
  bool frame();

  DesktopApp& app_;
  int frames_ = 0;          // frames to time
  bool playFirst_ = false;  // play into the tool before timing
  FrameStats stats_;        // the timed frames' figures
  BenchmarkPlay play_;      // the finger playing the level into its tool
  bool timing_ = true;      // frames count toward the figures
  int frame_ = 0;           // frames timed
};
