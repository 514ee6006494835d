#pragma once
#include "platform/engine/Component.h"

namespace engine {
class GameObject;
}

// The splash scene's controller: the scene's controls send the player on to the main menu,
// behind the loader's animation or, after a tap, behind the splash's own cover.
class SplashManager : public engine::Behaviour {
public:
  static constexpr const char* kMenuScene = "MainMenu";  // where the splash leads

  engine::Ref<engine::GameObject> LoadingPanel;  // the splash's own loading cover

  // Loads the menu behind the loader's animation, when there is a loader.
  void Load();
  // Tap to continue: the splash's cover, then the menu 8 s later.
  void TapToCont();

private:
  // Cover up, 8 s of game time, then the menu at once.
  engine::Routine LoadNextScene();
  // True, with a log line, when the splash is already on its way to the menu.
  bool alreadyLeaving(const char* operation) const;

  bool leaving_ = false;  // Load or TapToCont has sent the player on
};
