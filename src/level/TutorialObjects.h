#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
}

// The decor shop's step tutorial: one object per step, the last one never shown.
class TutorialObjects : public engine::Behaviour {
public:
  std::vector<engine::Ref<engine::GameObject>> tutorials;  // the steps

  void start() override;
  void NextTutorial(int index);
  void TutorialCompleted();
};
