#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace engine {
class Animation;
}

// The loading screen that outlives scene changes: it covers a scene load with its animation,
// the long way from the splash to the menu (mode 0) or the short way into a level (mode 1).
// Its object's first child is the screen itself.
class LoadingScrpt : public engine::Behaviour {
public:
  static inline engine::Ref<LoadingScrpt> Instance;  // the single live loader

  engine::Ref<engine::Animation> LoadingAnimation;  // plays the screen's clip
  std::string LoadingClipName;                      // name of the clip playing

  // The first loader is kept across scenes; a later copy removes itself at once.
  void awake() override;
  // Loads `sceneName` behind the screen: mode 0 the menu way, mode 1 the level way.
  void LoadSceneAsync(std::string sceneName, int num);

private:
  // The menu way: at least 10 s of screen, all in game time.
  engine::Routine MenuSequence(std::string sceneName);
  // The level way: an interstitial chance, a second of real time, then the load.
  engine::Routine LevelSequence(std::string sceneName);
  // Shows or hides the screen (child 0).
  void showScreen(bool shown);
  // Shows the screen and starts its clip.
  void beginScreen(const char* clipName);
};
