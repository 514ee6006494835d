#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "desktop/AdPainter.h"
#include "desktop/AudioMixer.h"
#include "desktop/GlRenderer.h"
#include "desktop/InputFeeder.h"
#include "desktop/SceneLists.h"
#include "desktop/WidgetPainter.h"
#include "platform/engine/Time.h"
#include "web/WebCanvas.h"
#include "web/WebStorage.h"

class Game;

// The game in a phone's browser: one frame each time the browser is about to paint. The
// canvas, the desktop's renderer and widget painter on WebGL 2, its mixer on Web Audio, its
// input feeder on the canvas's touches; the page hidden is the application in the background.
class WebApp {
public:
  WebApp() = default;
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  // Opens the canvas, the drawing and the sound, and starts the game from the menu's splash;
  // false, with `error`, when the browser lacks what the game needs.
  // `remoteConfig` is the remote settings' address (the browser fetches it) or file; empty:
  // the template that comes with the game.
  bool start(bool fresh, const std::string& remoteConfig, std::string& error);
  // One frame: the page's events, the game's frame, the drawing.
  void frame();
  // The page goes away: the game quits and its files are copied to lasting storage.
  void quit();
  // The running game.
  Game& game() { return *game_; }
  // Milliseconds from the page's start to the first frame drawn; 0 before it.
  double firstFrameMs() const { return firstFrameMs_; }

private:
  // The page hidden or shown: the application going to the background or coming back.
  void setHidden(bool hidden);

  WebCanvas canvas_;
  GlRenderer renderer_;
  WidgetPainter widgets_;
  AudioMixer audio_;
  AdPainter ads_;
  InputFeeder input_;
  SceneLists scene_;
  WebStorage storage_;
  engine::ManualClock clock_;              // the game's time, moved in whole display refreshes
  std::unique_ptr<Game> game_;             // the game, once started
  double lastMs_ = 0.0;                    // the browser's clock at the last frame
  double owedSeconds_ = 0.0;               // real time not yet given to the game
  double lastFrameSeconds_ = 1.0 / 60.0;   // the last frame's length, for the widgets' animations
  double firstFrameMs_ = 0.0;              // when the first picture was shown
  bool hidden_ = false;                    // the page is hidden
  bool soundTried_ = false;                // the sound device was asked for
};
