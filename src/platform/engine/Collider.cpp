/*
 * Keeps one physics body in step with a collider component. The body is created on first enable
 * from the subclass's shape, then switched off and on rather than recreated, until destruction or
 * a shape change removes it. A zero body id means there is nothing in the world, and most methods
 * here then do nothing.
 */
#include "platform/engine/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PhysicsWorld.h"

namespace engine {
namespace {

BodyPose poseOf(const Transform& t) {
  return BodyPose{t.position(), t.rotation(), t.lossyScale()};
}

}  // namespace

void Collider::setTrigger(bool trigger) {
  // Kept even without a body, because onEnable hands the flag to the world when it adds one.
  isTrigger_ = trigger;
  if (body_) Engine::current().physics().world().setTrigger(body_, trigger);
}

void Collider::onEnable() {
  PhysicsWorld& world = Engine::current().physics().world();
  if (body_) {
    // The object may have moved while the body was off, so its pose is refreshed before it is
    // switched on.
    world.setPose(body_, poseOf(transform()));
    world.setEnabled(body_, true);
    return;
  }
  gameObject().addColliderUse(1);
  syncedLayer_ = gameObject().layer();
  body_ = world.add(shape(), poseOf(transform()), isTrigger_, syncedLayer_, this);
}

void Collider::onDisable() {
  // The body stays in the world, switched off, so partners hear who left.
  if (body_) Engine::current().physics().world().setEnabled(body_, false);
}

void Collider::onDestroy() { removeBody(); }

void Collider::removeBody() {
  if (!body_) return;
  // Balances the count onEnable added when it created the body.
  gameObject().addColliderUse(-1);
  if (Engine::exists()) Engine::current().physics().world().remove(body_);
  body_ = 0;
}

void Collider::syncPose() {
  if (!body_) return;
  PhysicsWorld& world = Engine::current().physics().world();
  world.setPose(body_, poseOf(transform()));
  if (syncedLayer_ != gameObject().layer()) {
    syncedLayer_ = gameObject().layer();
    world.setLayer(body_, syncedLayer_);
  }
}

void Collider::rebuild() {
  if (!body_) return;
  // If the collider is off, the body is just dropped, and the next onEnable creates one with the
  // new shape.
  const bool wasOn = isActiveAndEnabled();
  removeBody();
  if (wasOn) onEnable();
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center;
  // A size of (1, 2, 4) gives half extents (0.5, 1, 2).
  s.halfExtents = size * 0.5f;
  return s;
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  if (mesh) {
    s.vertices = mesh->vertices;
    s.indices = mesh->indices;
  } else {
    // Without a mesh the shape gets empty lists instead of null pointers.
    s.vertices = std::make_shared<std::vector<glm::vec3>>();
    s.indices = std::make_shared<std::vector<std::uint32_t>>();
  }
  return s;
}

}  // namespace engine
