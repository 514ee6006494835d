/*
 * Runs frames at fixed steps until frame() returns false, then prints the figures. With playFirst_
 * the frames pass untimed until play_ reports the level under way, and timing_ then stays on to
 * the end.
 */
#include "desktop/BenchmarkDriver.h"

#include <iostream>

#include "desktop/DesktopApp.h"

BenchmarkDriver::BenchmarkDriver(DesktopApp& app, int frames, bool playFirst)
    : app_(app), frames_(frames), playFirst_(playFirst), stats_(frames), timing_(!playFirst) {}

int BenchmarkDriver::run() {
  while (frame()) {
  }
  app_.quit();
  stats_.print(std::cout, app_.window().pixelWidth(), app_.window().pixelHeight(), app_.renderScale().adapting());
  app_.passTimes().print(std::cout);
  return 0;
}

bool BenchmarkDriver::frame() {
  constexpr DesktopApp::Pacing pacing = DesktopApp::Pacing::FixedStep;
  app_.beginFrame();
  if (!app_.pollInput(frame_)) return app_.windowOpen();
  app_.advanceClock(pacing);
  // step() comes before the timing_ test so that the finger keeps moving through the timed frames
  // too.
  if (playFirst_ && play_.step(app_.engine()) && !timing_) {
    timing_ = true;
    if (play_.gaveUp()) std::cerr << "salon: the level could not be played; timing it as it stands\n";
  }
  const double logic = app_.runGame();
  app_.drawPicture(pacing, timing_);
  const double render = app_.finishDrawing(true);
  // Only timed frames count toward frames_, so playing into the level uses up none of them.
  if (timing_) ++frame_;
  app_.present();
  const double seconds = app_.endFrame();
  if (timing_) {
    stats_.record(seconds, logic, render, app_.renderer().mirrorSeconds(), app_.renderer().cache().counts(),
                  app_.scaleDrawn());
    app_.passTimes().endFrame();
  }
  app_.awayAndBackAfter(frame_);
  return frame_ < frames_ && app_.playing();
}
