/*
 * Plays the game at a fixed step until the wanted frame count is reached, then saves the last
 * picture before it is presented.
 */
#include "desktop/ScreenshotDriver.h"

#include "desktop/DesktopApp.h"

int ScreenshotDriver::run() {
  while (frame()) {
  }
  if (failed_) return 1;
  app_.quit();
  return 0;
}

bool ScreenshotDriver::frame() {
  constexpr DesktopApp::Pacing pacing = DesktopApp::Pacing::FixedStep;
  app_.beginFrame();
  if (!app_.pollInput(frame_)) return app_.windowOpen();
  app_.advanceClock(pacing);
  app_.runGame();
  app_.drawPicture(pacing, true);
  app_.finishDrawing(false);
  ++frame_;
  // A failed save skips present() and makes run() return 1 without quit().
  if (frame_ == frames_ && !app_.saveScreenshot(path_, frame_)) {
    failed_ = true;
    return false;
  }
  app_.present();
  app_.endFrame();
  app_.awayAndBackAfter(frame_);
  return frame_ < frames_ && app_.playing();
}
