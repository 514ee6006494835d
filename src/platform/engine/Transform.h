#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// Rotation from Euler angles in degrees, applied Z, then X, then Y (the game's convention).
glm::quat quatFromEuler(const glm::vec3& degrees);
// Euler angles in degrees (0..360) of a rotation, inverse of quatFromEuler.
glm::vec3 eulerFromQuat(const glm::quat& rotation);

// Position, rotation and scale of a game object relative to its parent. World values are
// cached and recomputed only after a change up the chain. +Z is forward, +Y up, +X right.
class Transform {
public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;
  int childCount() const;
  Transform& child(int index) const;

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalPosition(const glm::vec3& p);
  void setLocalRotation(const glm::quat& r);
  void setLocalScale(const glm::vec3& s);
  void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

  glm::vec3 position() const { return glm::vec3(localToWorldMatrix()[3]); }
  glm::quat rotation() const;
  glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& p);
  void setRotation(const glm::quat& r);
  void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
  void setPositionAndRotation(const glm::vec3& p, const glm::quat& r);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  glm::vec3 transformPoint(const glm::vec3& p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1)); }
  glm::vec3 inverseTransformPoint(const glm::vec3& p) const { return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1)); }
  glm::vec3 transformDirection(const glm::vec3& d) const { return rotation() * d; }
  glm::vec3 inverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

  // Turns the object in world space about `axis` by `degrees`.
  void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  void rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
  void translate(const glm::vec3& delta) { setPosition(position() + delta); }
  // Turns forward toward `target`, keeping `worldUp` up.
  void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  // Moves this object under `parent` (null: to the root), keeping the world pose when asked.
  void setParent(Transform* parent, bool worldPositionStays = true);

  // Called by the hierarchy when the parent changed underneath.
  void markDirty();

private:
  GameObject* owner_ = nullptr;                // the object this transform places
  glm::vec3 localPosition_{0.0f};              // relative to the parent
  glm::quat localRotation_{1.0f, 0, 0, 0};     // relative to the parent
  glm::vec3 localScale_{1.0f};                 // relative to the parent
  mutable glm::mat4 world_{1.0f};              // cached local-to-world matrix
  mutable bool worldDirty_ = true;             // world_ must be recomputed
};

}  // namespace engine
