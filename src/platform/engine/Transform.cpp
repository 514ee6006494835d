/*
 * Places objects in a hierarchy whose links live in the game objects; each transform stores only
 * its local values and a cached world matrix. Setters mark the cache stale down the subtree and
 * tell physics about objects with colliders, and localToWorldMatrix rebuilds it on demand from the
 * parent's. World setters convert their argument into the parent's space and go through the local
 * setters, so changes take that same path.
 */
#include "platform/engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Engine.h"

namespace engine {

glm::quat quatFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts first: Z, then X, then Y.
  return qy * qx * qz;
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
  // Inverse of Y * X * Z: read X from the rotated forward axis, then Y and Z.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[2] is the rotated forward axis and its y component is -sin(X). The clamp stops rounding from
  // pushing asin out of its domain.
  const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx), y = 0.0f, z = 0.0f;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With X close to 90 or -90 degrees, Y and Z turn about the same line and can't be told apart,
    // so Z stays 0 and Y takes the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  // -90 becomes 270. A tiny negative angle can round to exactly 360 when 360 is added, which the
  // second test turns into 0.
  for (int i = 0; i < 3; ++i) {
    if (d[i] < 0) d[i] += 360.0f;
    if (d[i] >= 360.0f) d[i] -= 360.0f;
  }
  return d;
}

Transform* Transform::parent() const {
  return owner_->parent() ? &owner_->parent()->transform() : nullptr;
}

int Transform::childCount() const { return owner_->childCount(); }

Transform& Transform::child(int index) const { return owner_->child(index)->transform(); }

// The early return relies on localToWorldMatrix cleaning the ancestors before the child, so a
// dirty node's children need no second visit.
void Transform::markDirty() {
  if (worldDirty_) return;  // the subtree below is already dirty and queued
  worldDirty_ = true;
  if (owner_->colliderUses() > 0 && Engine::exists()) Engine::current().physics().markMoved(*owner_);
  for (int i = 0; i < owner_->childCount(); ++i) owner_->child(i)->transform().markDirty();
}

void Transform::setLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  // Cleared first so that markDirty doesn't return early; the move then reaches physics and the
  // children even if the cache was already stale.
  worldDirty_ = false;
  markDirty();
}

void Transform::setLocalRotation(const glm::quat& r) {
  localRotation_ = glm::normalize(r);
  worldDirty_ = false;
  markDirty();
}

void Transform::setLocalScale(const glm::vec3& s) {
  localScale_ = s;
  worldDirty_ = false;
  markDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    // Scale applies first, then rotation, then translation.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* p = parent();
    world_ = p ? p->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

glm::quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

// Multiplied per axis, so the shear of a rotated child under an unevenly scaled parent is not
// represented.
glm::vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& p) {
  const Transform* up = parent();
  setLocalPosition(up ? up->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const glm::quat& r) {
  const Transform* up = parent();
  // Solves parent * local = r for the local rotation.
  setLocalRotation(up ? glm::inverse(up->rotation()) * r : r);
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
  setPosition(p);
  setRotation(r);
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // The offset from the point is turned, then the object itself: 90 degrees about Y carries an
  // offset of (0, 0, 1) to (1, 0, 0).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
  const glm::quat q = quatFromEuler(eulerDegrees);
  if (worldSpace)
    setRotation(q * rotation());
  else
    setLocalRotation(localRotation_ * q);
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 f = target - position();
  // A target at the object's own position gives no direction, so the rotation is kept.
  if (glm::dot(f, f) < 1e-12f) return;
  const glm::vec3 z = glm::normalize(f);
  glm::vec3 x = glm::cross(worldUp, z);
  // Looking straight along worldUp makes the cross product vanish; world Z then stands in for it.
  if (glm::dot(x, x) < 1e-12f) x = glm::cross(glm::vec3(0, 0, 1), z);
  x = glm::normalize(x);
  const glm::vec3 y = glm::cross(z, x);
  setRotation(glm::quat_cast(glm::mat3(x, y, z)));
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
  // The world pose must be read before reparenting, because afterwards it would be computed from
  // the new parent.
  const glm::vec3 p = position();
  const glm::quat r = rotation();
  const glm::vec3 s = lossyScale();
  owner_->reparent(newParent ? &newParent->gameObject() : nullptr);
  if (worldPositionStays) {
    setPosition(p);
    setRotation(r);
    const glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
    // World scale 6 under a parent of 3 becomes local 2; the floor avoids dividing by zero.
    setLocalScale(s / glm::max(ps, glm::vec3(1e-6f)));
  } else {
    worldDirty_ = false;
    markDirty();
  }
}

}  // namespace engine
