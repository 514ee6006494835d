#pragma once
#include <string>

#include "desktop/DesktopApp.h"
#include "desktop/FrameDriver.h"

// --autoplay [LEVELS] [--shots DIR]: the bot plays the levels with the finger, one line a
// level. Without pictures it plays in real time like a player; with them, at a steady 60 frames
// a second of game time, drawing only the stages it writes and one frame a second to keep the
// window alive.
class AutoplayDriver final : public FrameDriver {
public:
  AutoplayDriver(DesktopApp& app, std::string levels, std::string shots);
  int run() override;

private:
  // One frame; false once the game should stop.
  bool frame();
  // The stage on screen is drawn and written to the pictures' folder.
  void takeStage(int level, const std::string& stage);

  DesktopApp& app_;
  std::string levels_;              // the levels to play, as the command line names them
  std::string shots_;               // folder of the stage pictures; empty: none
  DesktopApp::Pacing pacing_ = DesktopApp::Pacing::RealTime;  // fixed steps while taking pictures
  std::string shotPath_;            // the next stage picture, written after the next frame is drawn
  int frame_ = 0;                   // frames drawn
  int undrawn_ = 0;                 // frames played without drawing while taking pictures
  bool failed_ = false;             // a picture could not be written
};
