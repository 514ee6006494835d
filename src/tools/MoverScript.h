#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace engine {
class Camera;
class GameObject;
struct RaycastHit;
}  // namespace engine
class ToolCanvas;

// Moves the tool in hand: onto the head's surface under the finger when in range, after
// the finger otherwise, and back to its rest place when let go.
class MoverScript : public engine::Behaviour {
public:
  static constexpr float kCutInterval = 3.0f;  // seconds the razor rests on skin before it nicks
  static constexpr float kRayLength = 100.0f;  // how far the finger's ray looks for the head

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
  float timeLeftForCut = kCutInterval;            // the razor's countdown to a nick, seconds
  engine::Ref<ToolCanvas> toolCanvasScript;       // gauge of the selected tool
  glm::vec3 touchpos{0.0f};                       // grab offset, world units

  // Places the tool for this physics step: on the head, after the finger, or home.
  void fixedUpdate() override;
  // Puts the carrier under the finger at the follow distance, keeping the grab offset.
  void MovementFunction();
  // The finger's screen point with the tool's offset, where the tool is meant to be.
  glm::vec2 toolScreenPoint() const;

private:
  // Sits the carrier on the head where the ray struck and turns it onto the surface.
  void placeOnSurface(const engine::RaycastHit& hit, float dt);
  // The razor's countdown; a nick leaves a mark where it rests and hurts the customer.
  void razorCountdown(const engine::RaycastHit* hit, float dt);
  // Glides the carrier back to its rest place beside the camera, as a vector slerp.
  void returnToRest(float dt);
};
