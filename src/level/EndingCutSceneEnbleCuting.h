#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
}

// In the ending cut-scene: shows the customer of the level just played.
class EndingCutSceneEnbleCuting : public engine::Behaviour {
public:
  std::vector<engine::Ref<engine::GameObject>> Character;  // ending customers, one per level
  int CharacterNo = 0;                                     // the one shown

  void start() override;
};
