/*
 * Turns objects of the salon into screen areas. An object's local bounds become eight world
 * corners, which the camera projects and which are then gathered into one rectangle and clipped to
 * the view.
 */
#include "sim/ScreenPoints.h"

#include "level/GameManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Renderer.h"
#include "tools/MoverScript.h"

namespace screenpoints {

glm::vec2 fingerOffset() {
  const GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->toolSelected || !gm->moverScript) return glm::vec2(0.0f);
  return glm::vec2(gm->moverScript->pointOffset);
}

std::vector<glm::vec3> outline(const engine::GameObject& go) {
  // With neither a filled mesh nor a box, both stay zero and all eight corners fall on the
  // object's position.
  glm::vec3 lo(0.0f), hi(0.0f);
  if (const auto* r = go.getComponent<engine::MeshRenderer>(); r && r->mesh && !r->mesh->vertices->empty()) {
    lo = r->mesh->boundsMin();
    hi = r->mesh->boundsMax();
  } else if (const auto* box = go.getComponent<engine::BoxCollider>()) {
    lo = box->center - box->size * 0.5f;
    hi = box->center + box->size * 0.5f;
  }
  std::vector<glm::vec3> corners;
  // The bits of i pick low or high per axis: i = 5 is binary 101, giving hi.x, lo.y, hi.z.
  for (int i = 0; i < 8; ++i)
    corners.push_back(go.transform().transformPoint(glm::vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z)));
  return corners;
}

std::optional<Area> areaOf(const engine::GameObject& go, const engine::Camera& camera) {
  // Starts inside out so that the first corner kept replaces both ends. If every corner is
  // skipped, lo stays above hi even after clipping, and the last test returns nothing.
  Area area{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (const glm::vec3& corner : outline(go)) {
    const glm::vec3 s = camera.worldToScreenPoint(corner);
    if (s.z <= 0.0f) continue;
    area.lo = glm::min(area.lo, glm::vec2(s));
    area.hi = glm::max(area.hi, glm::vec2(s));
  }
  area.lo = glm::max(area.lo, glm::vec2(0.0f));
  area.hi = glm::min(area.hi, glm::vec2(float(camera.pixelWidth()), float(camera.pixelHeight())));
  if (!(area.lo.x <= area.hi.x && area.lo.y <= area.hi.y)) return std::nullopt;
  return area;
}

}  // namespace screenpoints
