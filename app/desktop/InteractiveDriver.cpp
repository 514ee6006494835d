/*
 * Runs frames back to back until one reports the end, then quits the app.
 */
#include "desktop/InteractiveDriver.h"

#include "desktop/DesktopApp.h"

int InteractiveDriver::run() {
  while (frame()) {
  }
  app_.quit();
  return 0;
}

bool InteractiveDriver::frame() {
  constexpr DesktopApp::Pacing pacing = DesktopApp::Pacing::RealTime;
  app_.beginFrame();
  // Without input the frame ends here, uncounted, and the loop goes on while the window is open.
  if (!app_.pollInput(frame_)) return app_.windowOpen();
  app_.advanceClock(pacing);
  app_.runGame();
  app_.drawPicture(pacing, true);
  app_.finishDrawing(false);
  ++frame_;
  app_.present();
  app_.waitForRefresh();
  app_.endFrame();
  app_.awayAndBackAfter(frame_);
  return app_.playing();
}
