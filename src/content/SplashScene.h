#pragma once

namespace engine {
class SceneManager;
}

// The first scene of the game (build index 0): the splash picture with tap to continue, and
// the controllers that stay for the whole run (the loader, the sound controller, the ad controller, the
// start-up timer, the frame-rate readout). A second after it opens the loader takes the
// player on to the main menu.
class SplashScene {
public:
  static constexpr const char* kName = "Splash";  // registered name
  static constexpr int kBuildIndex = 0;           // the scene a start opens
  static constexpr float kLoadAfter = 1.0f;       // seconds of splash before the loader takes over

  // Builds the scene's objects and wires them; the frame-rate readout counts either way, and
  // shows only when `frameRateShown` (a debug setting: players never see it).
  static void build(bool frameRateShown = false);
  // Adds the two ends of a run to the build: this scene and the quit scene.
  static void registerScenes(engine::SceneManager& scenes, bool frameRateShown = false);
};
