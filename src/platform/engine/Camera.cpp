/*
 * Turns a camera's pose and lens settings into view and projection matrices, and uses them to
 * convert between screen pixels and world points. Pixel to world goes through a ray built from the
 * inverse of projection times view. The const methods still write to the object, since they
 * refresh the cached matrices when their inputs change. Enabling and disabling maintain a shared
 * list of raw pointers, from which the main and the depth-sorted cameras are picked.
 */
#include "platform/engine/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Texture.h"

namespace engine {

namespace {
std::vector<Camera*>& enabledCameras() {
  static std::vector<Camera*> cameras;  // in the order they were enabled
  return cameras;
}
}  // namespace

void Camera::onEnable() { enabledCameras().push_back(this); }

void Camera::onDisable() { std::erase(enabledCameras(), this); }

Camera* Camera::main() {
  // With several tagged cameras the one enabled first wins; depth plays no part.
  for (Camera* cam : enabledCameras())
    if (cam->compareTag("MainCamera")) return cam;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out = enabledCameras();
  // Sorts a copy, so the shared list keeps its enable order; the stable sort lets cameras of equal
  // depth keep it too.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width : Engine::current().screen().width; }

int Camera::pixelHeight() const { return targetTexture ? targetTexture->height : Engine::current().screen().height; }

glm::mat4 Camera::worldToCameraMatrix() const {
  if (useCustomWorldToCamera) return customWorldToCamera;
  // Our +Z forward becomes the view space's -Z.
  const Transform& t = transform();
  const glm::vec3 position = t.position();
  const glm::quat rotation = t.rotation();
  if (position != viewPosition_ || rotation != viewRotation_) {
    // Scale is left out, so a scaled object does not stretch the view.
    const glm::mat4 unscaled = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    view_ = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(unscaled);
    viewPosition_ = position;
    viewRotation_ = rotation;
  }
  return view_;
}

glm::mat4 Camera::projectionMatrix() const {
  if (useCustomProjection) return customProjection;
  if (orthographic) {
    // Size 5 at aspect 1.6 gives h = 5 and w = 8, a view 16 wide and 10 high.
    const float h = orthographicSize, w = h * aspect();
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::screenPointToRay(const glm::vec2& p) const {
  const glm::mat4 viewProjection = projectionMatrix() * worldToCameraMatrix();
  // Comparing the product catches a change of pose, lens, aspect or custom matrix alike.
  if (viewProjection != viewProjection_) {
    viewProjection_ = viewProjection;
    inverseViewProjection_ = glm::inverse(viewProjection);
  }
  const glm::mat4& inv = inverseViewProjection_;
  // On a screen 800 wide, x = 0, 400 and 800 map to -1, 0 and 1.
  const float nx = 2.0f * p.x / float(pixelWidth()) - 1.0f;
  const float ny = 2.0f * p.y / float(pixelHeight()) - 1.0f;
  glm::vec4 a = inv * glm::vec4(nx, ny, -1.0f, 1.0f);
  glm::vec4 b = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
  // Undoes the perspective divide. The ray therefore starts on the near plane, not at the camera's
  // position.
  a /= a.w;
  b /= b.w;
  return Ray{glm::vec3(a), glm::normalize(glm::vec3(b - a))};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = projectionMatrix() * view;
  // In perspective, a point level with the camera has w = 0; the tiny value avoids dividing by
  // zero.
  if (clip.w == 0.0f) clip.w = 1e-6f;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return glm::vec3((ndc.x + 1.0f) * 0.5f * float(pixelWidth()), (ndc.y + 1.0f) * 0.5f * float(pixelHeight()), -view.z);
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& s) const {
  const Ray r = screenPointToRay(glm::vec2(s));
  // Distance s.z along the view axis, not along the ray.
  const float along = glm::dot(r.direction, transform().forward());
  // A ray 60 degrees off the axis has along = 0.5, so s.z = 10 needs 20 units of travel.
  return transform().position() + r.direction * (along > 1e-6f ? s.z / along : s.z);
}

static const bool registered = reflect::type<Camera>("Camera")
                                   .field("fieldOfView", &Camera::fieldOfView)
                                   .field("depth", &Camera::depth)
                                   .done();

}  // namespace engine
