#include "tools/ToolPainter.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/packages/painting/PaintSphere.h"
#include "tools/MoverScript.h"
#include "tools/TrimmerScript.h"

void ToolPainter::update() {
  const MoverScript* m = mover.get();
  paint::PaintSphere* sphere = paintsphere.get();
  if (!m || !sphere || !m->gameCamera) return;
  engine::Engine& engine = engine::Engine::current();
  // The same ray that sits the tool on the head: the needle paints where the tool touches.
  const engine::Ray ray = m->gameCamera->screenPointToRay(m->toolScreenPoint());
  const auto hit = engine.physics().raycast(ray.origin, ray.direction, MoverScript::kRayLength, m->mask, false);
  // A tool lifted off the head (out of range) paints nothing, even over the skin.
  if (hit && m->withinRange) {
    painted_ = sphere->dragHit(*hit) || painted_;
  } else {
    sphere->endDrag();
  }
  sinceReport_ += float(engine.time().deltaTime);
  if (sinceReport_ + 1e-6f < reportInterval) return;
  sinceReport_ = 0.0f;
  if (painted_) report();
}

void ToolPainter::onDisable() {
  if (paintsphere) paintsphere->endDrag();
  sinceReport_ = 0.0f;
  // Only when the tool was let go: a scene closing or the tools being put away reads nothing.
  if (painted_ && !gameObject().activeSelf()) report();
  painted_ = false;
}

void ToolPainter::report() {
  painted_ = false;
  if (trimmer) trimmer->PlayParticle();
}

static const bool registered = engine::reflect::type<ToolPainter>("ToolPainter")
                                   .field("mover", &ToolPainter::mover)
                                   .field("paintsphere", &ToolPainter::paintsphere)
                                   .field("trimmer", &ToolPainter::trimmer)
                                   .field("reportInterval", &ToolPainter::reportInterval)
                                   .done();
