#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class ToolCanvas;

// Moves the tool in hand: onto the head's surface under the finger when in range, after
// the finger otherwise, and back to its rest place when let go.
class MoverScript : public engine::Behaviour {
public:
  engine::Ref<engine::GameObject> objectToPlace;  // the tool carrier moved here
  engine::Ref<engine::Camera> gameCamera;         // salon camera for the ray and the rest place
  float speed = 10.0f;                            // smoothing rate of turning and gliding back, per second
  std::uint32_t mask = 0;                         // layers the ray may hit
  float distance = 2.0f;                          // follow distance in front of the camera off the head
  glm::vec3 pointOffset{0.0f};                    // screen pixels added to the pointer
  engine::Template cutObject;                     // the razor's cut mark
  glm::vec3 offset{0.0f};                         // rest place: viewport x, y and distance z
  glm::vec3 rotation{0.0f};                       // rest orientation, Euler degrees
  bool isHolding = false;                         // the player holds the handle
  bool withinRange = false;                       // the handle is within range of the head
  float timeLeftForCut = 3.0f;                    // the razor's countdown to a nick, seconds
  engine::Ref<ToolCanvas> toolCanvasScript;       // gauge of the selected tool
  glm::vec3 touchpos{0.0f};                       // grab offset, world units
};
