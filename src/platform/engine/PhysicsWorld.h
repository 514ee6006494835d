#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Handle of a body in a PhysicsWorld; ids are never reused.
using BodyId = uint32_t;

// Id that names no body.
inline constexpr BodyId kNoBody = 0;

// Collision shape of a body, in the body's local space (before its scale).
struct ColliderShape {
  enum class Kind { Box, Sphere, Mesh };
  Kind kind = Kind::Box;                                 // which of the fields below apply
  glm::vec3 center{0.0f};                                // offset in the body's local space
  glm::vec3 halfExtents{0.5f};                           // Box: half size on each local axis
  float radius = 0.5f;                                   // Sphere: radius before scale
  std::shared_ptr<const std::vector<glm::vec3>> vertices; // Mesh: vertex positions
  std::shared_ptr<const std::vector<uint32_t>> indices;   // Mesh: triangle list, 3 per triangle
};

// World pose of a body, including its lossy scale.
struct BodyPose {
  glm::vec3 position{0.0f};             // world position of the body's origin
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // world rotation (normalised on use)
  glm::vec3 scale{1.0f};                // scale on the body's local axes
};

// A change in whether two bodies overlap, seen by PhysicsWorld::step.
struct TriggerEvent {
  enum class Kind { Enter, Exit };
  Kind kind = Kind::Enter; // started or stopped overlapping
  BodyId a = kNoBody;      // the trigger (the lower id when both are triggers)
  BodyId b = kNoBody;      // the other body
  void* userA = nullptr;   // a's user tag, nullptr once a was removed
  void* userB = nullptr;   // b's user tag, nullptr once b was removed
};

// Nearest surface a ray met.
struct RayHit {
  glm::vec3 point{0.0f};  // world point on the surface
  glm::vec3 normal{0.0f}; // unit surface normal, facing the ray's origin
  float distance = 0.0f;  // world distance from the ray's origin
  BodyId body = kNoBody;  // the body that was hit
  void* user = nullptr;   // its user tag
  int triangleIndex = -1; // triangle of a solid mesh, -1 for other shapes
};

// Collision-only world: trigger overlaps and ray casts, no dynamics. Bodies that are not
// triggers never pair with each other. Unknown or removed ids are ignored by every call.
// Solid meshes collide as their triangles; trigger meshes as their convex hull.
class PhysicsWorld {
public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(PhysicsWorld&&) noexcept;
  PhysicsWorld& operator=(PhysicsWorld&&) noexcept;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Adds an enabled body; throws std::invalid_argument on a bad shape, pose or layer.
  BodyId add(const ColliderShape& shape, const BodyPose& pose, bool isTrigger, int layer, void* user);
  // Takes the body out at once; its pairs exit at the next step with its user as nullptr.
  void remove(BodyId id);
  // Moves the body; throws std::invalid_argument on a non-finite pose.
  void setPose(BodyId id, const BodyPose& pose);
  // Disabled bodies take part in nothing; their pairs exit at the next step.
  void setEnabled(BodyId id, bool enabled);
  // Makes the body a trigger or a solid; pairs whose trigger side changes exit and re-enter.
  void setTrigger(BodyId id, bool isTrigger);
  // Sets the ray-cast layer, 0..31; throws std::invalid_argument outside that.
  void setLayer(BodyId id, int layer);
  // Appends the overlap changes since the previous step: exits, then enters, each by (a, b).
  void step(std::vector<TriggerEvent>& out);
  // Nearest hit within maxDistance on layers in layerMask; rays starting inside a box or
  // sphere do not hit it, meshes are hit from both sides.
  std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                uint32_t layerMask, bool hitTriggers) const;
  // Number of bodies, disabled ones included.
  std::size_t bodyCount() const;

private:
  class Impl;
  std::unique_ptr<Impl> impl_; // Bullet state, kept out of this header
};

}  // namespace engine
