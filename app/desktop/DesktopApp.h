#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "desktop/AdPainter.h"
#include "desktop/AudioMixer.h"
#include "desktop/FrameSignature.h"
#include "desktop/GlRenderer.h"
#include "desktop/InputFeeder.h"
#include "desktop/PassTimes.h"
#include "desktop/RenderScale.h"
#include "desktop/SceneLists.h"
#include "desktop/WidgetPainter.h"
#include "desktop/Window.h"
#include "platform/engine/Time.h"

class DesktopOptions;
class Game;
namespace engine {
class Engine;
}
namespace services {
class LocalMediation;
}

// The game in a window: the window, the GL, the widgets, the ads, the sound and the game itself,
// with the steps a frame is made of. A frame driver calls the steps in order, once a frame:
// beginFrame, pollInput, advanceClock, runGame, drawPicture, finishDrawing, present, endFrame.
class DesktopApp {
public:
  // How the game's time moves on.
  static constexpr double kStep = 1.0 / 60.0;     // game time of a fixed step
  static constexpr double kRefresh = 1.0 / 60.0;  // a phone display's refresh: real-time frames are paced to it

  enum class Pacing {
    RealTime,   // in whole refreshes of the display, as a phone's display-linked clock does
    FixedStep,  // a steady 60 frames a second of game time, whatever the machine's speed
  };

  DesktopApp();
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // Opens the window, the GL and the sound and starts the game as `options` ask; 0, or the
  // program's exit code when it cannot start (the line saying why already written).
  int open(const DesktopOptions& options);
  // The game shuts down; the bot's scratch folder goes.
  void quit();

  // The frame's clock starts.
  void beginFrame();
  // Scripted taps due around `frame`, then the window's events: the mouse, the fingers, the
  // window going to the background and back. False while the window is minimised: the frame
  // waited for an event instead and goes no further.
  bool pollInput(int frame);
  // The game's clock moves on a frame.
  void advanceClock(Pacing pacing);
  // The game's frame and the ads; the seconds since the clock moved.
  double runGame();
  // Gathers what the cameras see, plays the sound and lays the widgets out; draws the picture
  // unless it is the one on the screen while the game plays in real time. True when drawn.
  bool drawPicture(Pacing pacing, bool timing);
  // The frame's drawing is done (waiting for the GL when `waitForGl` or the render scale follows
  // the frame times); the seconds of the drawing.
  double finishDrawing(bool waitForGl);
  // Writes the picture just drawn to `path`, saying where the mirrors are on it; false on failure.
  bool saveScreenshot(const std::string& path, int frame) const;
  // Shows the picture drawn, if one was.
  void present();
  // Waits for the display's next refresh rather than spinning.
  void waitForRefresh() const;
  // The frame is over; its seconds.
  double endFrame();
  // After the frame asked for, the game goes to the background and straight back, as a player
  // switching to another app.
  void awayAndBackAfter(int frame);

  // Nobody closed the window.
  bool windowOpen() const { return windowOpen_; }
  // The window is open and the game has not quit.
  bool playing() const;
  Game& game() { return *game_; }
  engine::Engine& engine();
  GlRenderer& renderer() { return renderer_; }
  const Window& window() const { return window_; }
  const RenderScale& renderScale() const { return renderScale_; }
  PassTimes& passTimes() { return passTimes_; }
  // Share of the pixels the last picture was drawn at.
  float scaleDrawn() const { return scaleDrawn_; }

private:
  // The bot's scratch folder goes, once.
  void removeBotData();

  using TimePoint = std::chrono::steady_clock::time_point;

  const DesktopOptions* options_ = nullptr;  // what the command line asked for
  Window window_;
  GlRenderer renderer_;
  WidgetPainter widgets_;
  RenderScale renderScale_{kRefresh};         // share of the pixels the 3D picture is drawn at
  PassTimes passTimes_;                       // times of the drawing passes, when asked for
  AudioMixer audio_;
  engine::SteadyClock realClock_;             // the machine's time
  engine::ManualClock stepClock_;             // the game's time: fixed steps, or real time in whole refreshes
  std::filesystem::path botData_;             // the bot's scratch folder; empty when it plays in a given one
  std::unique_ptr<Game> game_;
  InputFeeder input_;
  SceneLists scene_;
  services::LocalMediation* mediation_ = nullptr;  // the game's own ad network, shown by the ad painter
  AdPainter ads_;
  FrameSignature signature_;

  bool windowOpen_ = true;             // nobody closed the window
  bool minimised_ = false;             // the window is minimised: the game is in the background
  bool unfocused_ = false;             // another window has the focus: the game is in the background
  bool mustDraw_ = true;               // the window needs a fresh picture whatever it shows
  std::uint64_t shownSignature_ = 0;   // fingerprint of the picture on the screen
  std::uint64_t picture_ = 0;          // fingerprint of this frame's picture
  bool drawn_ = false;                 // this frame's picture was drawn
  float scaleDrawn_ = 1.0f;            // share of the pixels this frame's picture was drawn at
  double lastFrameSeconds_ = kStep;    // seconds the last frame took
  TimePoint frameBegan_{};             // when this frame began
  TimePoint logicBegan_{};             // when the game's part of this frame began
  TimePoint renderBegan_{};            // when the drawing of this frame began
  TimePoint lastDrawn_ = std::chrono::steady_clock::now();  // when the picture on the screen was shown
};
