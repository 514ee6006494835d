#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
class Slider;
class Transform;
}  // namespace engine
class MoverScript;

// A tool's activation gauge: a small world-space bar beside the tool that runs down while
// the tool is held on the head; when it is empty the tool has started and its contacts count.
class ToolCanvas : public engine::Behaviour {
public:
  engine::Ref<engine::GameObject> targetObjectToFollow;  // what the gauge hangs beside
  glm::vec3 offset{0.0f};                                // gauge offset from that target, world units
  engine::Ref<MoverScript> moverScript;                  // the tool mover
  engine::Ref<engine::GameObject> Canvas;                // world-space canvas holding the gauge
  engine::Ref<engine::Slider> fill;                      // the gauge bar, shown only while it runs
  float timeToActivate = 1.0f;                           // gauge run time, seconds
  float tempTimeToActivate = 1.0f;                       // time left on the running gauge
  bool toolStarted = false;                              // the tool works
  bool startingTool = false;                             // the gauge runs
  bool canStartTool = false;                             // the gauge may be started
};
