#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Camera;
}

// Small sums the tool rig shares: viewport places, turning onto a surface, gliding home.
namespace toolmath {

// World point of a camera's viewport point: x and y from 0 to 1 from the lower left, z the
// distance in front of the camera.
glm::vec3 viewportToWorldPoint(const engine::Camera& camera, const glm::vec3& viewport);

// The turn that takes direction `from` onto direction `to` (both non-zero).
glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to);

// Spherical interpolation of position vectors: direction turned and length blended apart, so a
// tool gliding home swings round the camera instead of cutting through it.
glm::vec3 slerpVector(const glm::vec3& from, const glm::vec3& to, float t);

// The factor `rate` x `seconds` kept within 0..1, as every smoothing step uses it.
float smoothing(float rate, float seconds);

}  // namespace toolmath
