/*
 * Turns scene geometry into screen pixels and keeps no state between calls. Mesh or box points go
 * from local to world space through the object's transform, then through the camera, and a point
 * whose projected z is not positive is dropped as behind it. fingerFor builds on workingEnd, and
 * areaOf on outline. The first pair reads the current game manager, main camera and mouse
 * position, so its answers go stale once the tool or camera moves.
 */
#include "sim/ScreenPoints.h"

#include <algorithm>

#include "level/GameManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Renderer.h"
#include "tools/MoverScript.h"

namespace screenpoints {

bool drawn(const engine::GameObject& go) {
  const auto* r = go.getComponent<engine::MeshRenderer>();
  return go.activeInHierarchy() && r && r->enabled() && r->mesh;
}

bool drawnVertices(const engine::GameObject& go, const engine::Camera& camera, std::vector<glm::vec2>& out) {
  // This check also guarantees the renderer and mesh that the loop dereferences.
  if (!drawn(go)) return false;
  const glm::mat4 toWorld = go.transform().localToWorldMatrix();
  for (const glm::vec3& v : *go.getComponent<engine::MeshRenderer>()->mesh->vertices) {
    const glm::vec3 s = camera.worldToScreenPoint(glm::vec3(toWorld * glm::vec4(v, 1.0f)));
    if (s.z > 0.0f) out.push_back(glm::vec2(s));
  }
  // True means drawn, not visible: with every vertex behind the camera, nothing is appended and
  // the result is still true.
  return true;
}

std::optional<glm::vec2> workingEnd() {
  const GameManager* gm = GameManager::instance.get();
  const engine::Camera* camera = engine::Camera::main();
  if (!gm || !gm->toolSelected || !gm->ToolStore || !camera) return std::nullopt;
  const engine::GameObject* swing = gm->ToolStore->findChild("Swing");
  const engine::GameObject* model = swing ? swing->findChild("Model") : nullptr;
  const engine::GameObject* head = model ? model->findChild("Head") : nullptr;
  if (!head || !drawn(*head)) return std::nullopt;
  // The working part's far end: its vertices lowest along the tool, where it meets the skin.
  const auto& vertices = *head->getComponent<engine::MeshRenderer>()->mesh->vertices;
  const glm::vec3 local = head->transform().localPosition();
  float lowest = 1e9f;
  for (const glm::vec3& v : vertices) lowest = std::min(lowest, v.y + local.y);
  glm::vec3 sum(0.0f);
  int count = 0;
  for (const glm::vec3& v : vertices)
    if (v.y + local.y <= lowest + 0.001f) {
      sum += v;
      ++count;
    }
  // An empty mesh leaves the count at zero, which would otherwise divide the sum below.
  if (count == 0) return std::nullopt;
  // The sum holds plain mesh coordinates, without local.y, because transformPoint applies the
  // head's position itself.
  const glm::vec3 s = camera->worldToScreenPoint(head->transform().transformPoint(sum / float(count)));
  if (s.z <= 0.0f) return std::nullopt;
  return glm::vec2(s);
}

glm::vec2 fingerFor(const glm::vec2& target) {
  const glm::vec2 finger = engine::Engine::current().input().mousePosition();
  const std::optional<glm::vec2> end = workingEnd();
  // With the finger at (300, 400), the end drawn at (320, 460) and a target of (500, 700), the
  // offset (20, 60) gives (480, 640).
  return end ? target - (*end - finger) : target;
}

std::vector<glm::vec3> outline(const engine::GameObject& go) {
  glm::vec3 lo(0.0f), hi(0.0f);
  // Unlike drawn, this accepts a disabled renderer or inactive object. With neither vertices nor a
  // box, both corners stay zero and all eight points fall on the object's position.
  if (const auto* r = go.getComponent<engine::MeshRenderer>(); r && r->mesh && !r->mesh->vertices->empty()) {
    lo = r->mesh->boundsMin();
    hi = r->mesh->boundsMax();
  } else if (const auto* box = go.getComponent<engine::BoxCollider>()) {
    lo = box->center - box->size * 0.5f;
    hi = box->center + box->size * 0.5f;
  }
  std::vector<glm::vec3> corners;
  // The bits of i pick the corner: 5 is binary 101, so high x, low y, high z.
  for (int i = 0; i < 8; ++i)
    corners.push_back(go.transform().transformPoint(glm::vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z)));
  return corners;
}

std::optional<Area> areaOf(const engine::GameObject& go, const engine::Camera& camera) {
  // The box starts inside out, so if no corner is in front of the camera it stays inverted and the
  // last check returns nothing.
  Area area{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (const glm::vec3& corner : outline(go)) {
    const glm::vec3 s = camera.worldToScreenPoint(corner);
    if (s.z <= 0.0f) continue;
    area.lo = glm::min(area.lo, glm::vec2(s));
    area.hi = glm::max(area.hi, glm::vec2(s));
  }
  // Clipping also inverts a box that is wholly off screen: on a 720 pixel wide view, x from 800 to
  // 900 becomes 800 to 720.
  area.lo = glm::max(area.lo, glm::vec2(0.0f));
  area.hi = glm::min(area.hi, glm::vec2(float(camera.pixelWidth()), float(camera.pixelHeight())));
  if (!(area.lo.x <= area.hi.x && area.lo.y <= area.hi.y)) return std::nullopt;
  return area;
}

}  // namespace screenpoints
