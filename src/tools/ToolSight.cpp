/*
 * Both update hooks re-aim the tool from the mover's camera, and the ring follows the mover's
 * flags, with no state kept between calls.
 */
#include "tools/ToolSight.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "tools/MoverScript.h"

void ToolSight::fixedUpdate() { face(); }

void ToolSight::lateUpdate() {
  face();
  const MoverScript* m = mover.get();
  // Without a mover this is false, so the ring hides.
  const bool show = m && m->isHolding && m->withinRange;
  if (marker && marker->activeSelf() != show) marker->setActive(show);
}

void ToolSight::onDisable() {
  if (marker && marker->activeSelf()) marker->setActive(false);
}

void ToolSight::face() {
  const MoverScript* m = mover.get();
  if (!m || !m->gameCamera) return;
  const engine::Transform& eye = m->gameCamera->transform();
  const glm::vec3 end = transform().position();
  // The target lies as far beyond the tool as the eye is before it: eye at z 0, tool at z 2,
  // target at z 4.
  transform().lookAt(end + (end - eye.position()), eye.up());
}

static const bool registered = engine::reflect::type<ToolSight>("ToolSight")
                                   .field("mover", &ToolSight::mover)
                                   .field("marker", &ToolSight::marker)
                                   .done();
