#pragma once
#include <memory>
#include <string>

#include "content/GameOptions.h"

namespace engine {
class Clock;
class Engine;
}  // namespace engine
namespace services {
class Mediation;
}

// The game's start-up that both front ends share: the engine, the preferences store and log
// in the data folder, every scene registered. The front end drives the frames.
class Game {
public:
  // Makes the engine on `clock`, opens the data folder's store and log, registers the scenes.
  Game(engine::Clock& clock, GameOptions options);
  // Closes the application if the front end has not.
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The running engine.
  engine::Engine& engine() { return *engine_; }
  // The options the game started with, with the data folder filled in.
  const GameOptions& options() const { return options_; }

  // Starts the game as the player does: the scene at build index 0; false when there is none.
  bool boot();
  // Loads a scene by name before the next frame, as the engine loads a first scene; false when unknown.
  bool startScene(const std::string& name);
  // The application goes to the background (the store and the log file flush) or comes back.
  void setPaused(bool paused);
  // The application closes: the store flushes and closes, the log file closes.
  void quit();
  // True once quit has run.
  bool closed() const { return closed_; }

  // Where the game keeps its files when no folder is given: $XDG_DATA_HOME/salon, else ~/.local/share/salon.
  static std::string defaultDataDir();
  // The platform's name as the log and --platform write it: android, ios, desktop.
  static const char* platformName(device::RuntimePlatform platform);

private:
  // Gives this run fresh services: the dependency check, remote settings, analytics and ad mediation.
  void installServices();
  // The ad views the ad network shows take the presses where they lie, as on the phone.
  void coverWithAdViews();
  // The ad network of this run: simulated from data/mediation.json, or the scripted one.
  std::unique_ptr<services::Mediation> makeMediation() const;
  // Adds every scene of the game to the engine's build.
  void registerScenes();
  // Makes the data folder, emptying it first for a fresh installation.
  void prepareDataDir();

  GameOptions options_{};                   // how the game was started
  std::unique_ptr<engine::Engine> engine_{};  // the one engine of the process
  bool closed_ = false;                     // quit has run
};
