#pragma once
#include <optional>
#include <string>
#include <vector>

#include "content/GameOptions.h"

// The window game's command line:
//   salon [--data-dir DIR] [--fresh] [--seed N] [--scene NAME] [--level N] [--phone]
//         [--size WxH] [--fps-counter] [--screenshot FILE --frames N] [--away-at N] [--tap FRAME:X,Y]...
//         [--benchmark-frames N [--benchmark-play] [--benchmark-passes]] [--render-scale auto|S] [--redraw-all]
//         [--autoplay [LEVELS] [--shots DIR]]
class DesktopOptions {
public:
  // A press of the left mouse button on window pixel (x, y) before frame `frame`, released a frame later.
  struct Tap {
    int frame = 0;  // frame the press comes before, from 1
    int x = 0;      // window pixels from the left
    int y = 0;      // window pixels from the top
  };
  GameOptions game;               // how the game starts
  std::string scene;              // scene to start in; empty: the splash, as a player starts
  int level = -1;                 // salon level to play (0..19); -1 keeps the stored one
  int width = 1280;               // window width, pixels
  int height = 720;               // window height, pixels
  std::string screenshot;         // write the last frame here as a PNG and stop
  int frames = 0;                 // frames to play before the screenshot
  int benchmarkFrames = 0;        // frames to time before printing the figures and stopping
  std::vector<Tap> taps;          // --tap: scripted mouse presses, for pictures of the screens behind buttons
  int awayAtFrame = 0;            // the game goes to the background after this frame and comes straight back; 0: never
  bool benchmarkPlay = false;     // play the salon level into its tool first, time it in use
  bool benchmarkPasses = false;   // also time each drawing pass, waiting for the GL between them
  float renderScale = 0.0f;       // share of the window's pixels the 3D picture is drawn at; 0: follows the frame times
  bool redrawAll = false;         // draw every mesh every frame, keeping no picture of the still ones
  bool help = false;              // --help: print the usage and stop
  std::optional<std::string> autoplay;  // --autoplay [LEVELS]: the bot plays these levels in the window
  std::string shots;              // --shots DIR: with --autoplay, a picture of every stage there, drawn only then

  // The 3D picture is drawn at full size, whatever the machine: pictures taken for checks
  // compare pixels, unless a share was asked for.
  bool fullSizePictures() const { return renderScale == 0.0f && (!screenshot.empty() || !shots.empty()); }
  // Frames run on a steady 60 a second of game time, whatever the machine's speed.
  bool fixedStep() const { return !screenshot.empty() || benchmarkFrames > 0 || !shots.empty(); }

  // Reads the arguments after the program name; nothing, with `error` set, on bad usage.
  static std::optional<DesktopOptions> parse(const std::vector<std::string>& args, std::string& error);
  // The usage text printed with a usage error or --help.
  static std::string usage();
};
