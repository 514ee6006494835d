#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace engine {

class Mesh;

// A shape on a game object that rays hit and triggers overlap. Its layer and tag are the
// object's; it follows the object's transform.
class Collider : public Behaviour {
public:
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  // Moves the shape into or out of the world with the object's and own enabled state.
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  // Pushes the object's pose and layer to the physics world.
  void syncPose();
  std::uint32_t bodyId() const { return body_; }

protected:
  // The shape in the body's local space.
  virtual struct ColliderShape shape() const = 0;
  void rebuild();
  void removeBody();

private:
  std::uint32_t body_ = 0;  // physics world body, 0 while out of the world
  bool isTrigger_ = false;  // reports overlaps instead of blocking nothing
  int syncedLayer_ = -1;    // layer last pushed to the world
};

// An axis-aligned box in the object's local space.
class BoxCollider : public Collider {
public:
  glm::vec3 center{0.0f};  // box centre, local
  glm::vec3 size{1.0f};    // edge lengths, local
  void setSize(const glm::vec3& s) { size = s; rebuild(); }
  void setCenter(const glm::vec3& c) { center = c; rebuild(); }

protected:
  ColliderShape shape() const override;
};

// A sphere in the object's local space.
class SphereCollider : public Collider {
public:
  glm::vec3 center{0.0f};  // sphere centre, local
  float radius = 0.5f;     // radius, local
  void setRadius(float r) { radius = r; rebuild(); }

protected:
  ColliderShape shape() const override;
};

// The triangles of a mesh; rays report which triangle they hit.
class MeshCollider : public Collider {
public:
  std::shared_ptr<const Mesh> mesh;  // shape source, shared with the renderer
  void setMesh(std::shared_ptr<const Mesh> m) { mesh = std::move(m); rebuild(); }

protected:
  ColliderShape shape() const override;
};

}  // namespace engine
