#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Object.h"

namespace engine {

class Collider;
class GameObject;
class PhysicsWorld;
struct TriggerEvent;

// What a ray struck.
struct RaycastHit {
  glm::vec3 point{0.0f};      // world point of impact
  glm::vec3 normal{0.0f};     // surface normal there
  float distance = 0.0f;      // from the ray's origin
  Collider* collider = nullptr;  // the shape hit
  int triangleIndex = -1;     // for mesh colliders, the triangle hit
  glm::vec2 textureCoord{0.0f};  // for mesh colliders, the mesh's texture coordinate there
};

// Layer mask with every layer set.
constexpr std::uint32_t kAllLayers = 0xffffffffu;

// The scene's colliders in a collision world: pose syncing, trigger events after each fixed
// step, ray casts.
class Physics {
public:
  Physics();
  ~Physics();

  PhysicsWorld& world() { return *world_; }
  // Queues the colliders on `object` for a pose refresh before the next step or ray.
  void markMoved(GameObject& object);
  // Runs after each fixed step: refreshes moved poses and delivers trigger enter and exit.
  void step();
  // Nearest hit along the ray within `maxDistance`, on layers in `layerMask`.
  std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    std::uint32_t layerMask = kAllLayers, bool hitTriggers = true);

private:
  void syncMoved();
  void deliver(const TriggerEvent& event);

  std::unique_ptr<PhysicsWorld> world_;      // collision world
  std::vector<Ref<GameObject>> moved_;       // objects whose colliders need a pose refresh
  std::vector<TriggerEvent> events_;         // scratch for one step's events
  std::vector<Collider*> scratch_;           // colliders of one moved object, reused each step
};

}  // namespace engine
