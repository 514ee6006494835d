#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace engine {
class GameObject;
}

// A stand-alone required-look view: shows a model of the finished look on its own stage.
class RequireLookManager : public engine::Behaviour {
public:
  static inline engine::Ref<RequireLookManager> instance;  // the live view

  std::vector<engine::Template> requiredLooks;        // finished-look models, by level
  engine::Ref<engine::GameObject> Currentplayer;      // run time: the model shown
  engine::Ref<engine::GameObject> spawnPoint;         // where the model stands
  engine::Ref<engine::GameObject> Rotator;            // turns the model

  void start() override;
  void onDestroy() override;
  void ShowRequiredLook();
  void StartGameAgain();
};
