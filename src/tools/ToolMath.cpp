/*
 * Pure helpers without shared state, which turn their degenerate inputs into plain fallbacks
 * instead of dividing by a zero length.
 */
#include "tools/ToolMath.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"

namespace toolmath {

glm::vec3 viewportToWorldPoint(const engine::Camera& camera, const glm::vec3& viewport) {
  return camera.screenToWorldPoint(
      glm::vec3(viewport.x * float(camera.pixelWidth()), viewport.y * float(camera.pixelHeight()), viewport.z));
}

glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to) {
  const float lengths = glm::length(from) * glm::length(to);
  // Written as a negated test so that NaN lengths also give the identity.
  if (!(lengths > 1e-12f)) return glm::quat(1, 0, 0, 0);
  const glm::vec3 a = glm::normalize(from), b = glm::normalize(to);
  const float d = glm::dot(a, b);
  // Nearly parallel vectors have a cross product close to zero, which gives no usable axis.
  if (d > 0.999999f) return glm::quat(1, 0, 0, 0);
  if (d < -0.999999f) {
    // Half a turn about any axis square to `from`.
    glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
    // When `from` lies along x the first cross product vanishes, so z is tried instead.
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 0, 1), a);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  return glm::angleAxis(std::acos(std::clamp(d, -1.0f, 1.0f)), glm::normalize(glm::cross(a, b)));
}

glm::vec3 slerpVector(const glm::vec3& from, const glm::vec3& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float la = glm::length(from), lb = glm::length(to);
  // A vector of almost no length has no direction to turn, so the points are blended in a straight
  // line.
  if (!(la > 1e-6f) || !(lb > 1e-6f)) return from + (to - from) * t;
  const glm::vec3 a = from / la, b = to / lb;
  const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
  // From length 2 to 4 at t 0.25 this gives 2.5, while a 90 degree angle is turned by 22.5.
  const float length = la + (lb - la) * t;
  if (angle < 1e-5f) return glm::normalize(a + (b - a) * t) * length;
  glm::vec3 axis = glm::cross(a, b);
  if (glm::dot(axis, axis) < 1e-12f) {
    // Opposite directions: swing over any axis square to them.
    axis = glm::cross(glm::vec3(0, 1, 0), a);
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(1, 0, 0), a);
  }
  return glm::angleAxis(angle * t, glm::normalize(axis)) * a * length;
}

// The cap stops a long step from overshooting: rate 10 over 0.5 s would be 5, but gives 1 and
// lands on the target.
float smoothing(float rate, float seconds) { return std::clamp(rate * seconds, 0.0f, 1.0f); }

}  // namespace toolmath
