/*
 * Moves the tool carrier once per physics step, choosing from isHolding and withinRange, which
 * Dragger sets. Held and in range, it casts a ray through the tool's screen point, sits the
 * carrier on what it hits and asks the gauge to start; held elsewhere, it follows the finger. When
 * not held, the carrier glides home and the gauge is reset. touchpos is written by the grab and
 * cleared by surface contact, and timeLeftForCut is also set from TrimmerScript when the razor
 * removes hair.
 */
#include "tools/MoverScript.h"

#include "core/Level.h"
#include "frontend/SoundManager.h"
#include "level/GameManager.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "tools/ToolCanvas.h"
#include "tools/ToolMath.h"

void MoverScript::fixedUpdate() {
  GameManager* gm = GameManager::instance.get();
  SoundManager* sound = SoundManager::instance.get();
  ToolCanvas* gauge = toolCanvasScript.get();
  // The private helpers use objectToPlace and gameCamera without checking them, so they rely on
  // this test having passed.
  if (!gm || !sound || !gameCamera || !gauge || !objectToPlace || !cutObject.build) return;
  const float dt = float(engine::Time::kFixedDeltaTime);

  if (isHolding && withinRange) {
    if (!gm->toolSelected) return;
    const engine::Ray ray = gameCamera->screenPointToRay(toolScreenPoint());
    const auto hit = engine::Engine::current().physics().raycast(ray.origin, ray.direction, kRayLength, mask, false);
    if (hit)
      placeOnSurface(*hit, dt);
    else
      MovementFunction();
    // Called on every step in range, even when the ray misses. ToolCanvas ignores the repeats, so
    // only the first call after a reset starts the gauge.
    gauge->StartTool();
    if (gm->selectedTool == core::ToolSlot::Razor) razorCountdown(hit ? &*hit : nullptr, dt);
    // The buzz starts again whenever its clip ends.
    if (gm->selectedTool == core::ToolSlot::Trimmer && gauge->toolStarted && sound->soundSource &&
        !sound->soundSource->isPlaying())
      sound->TrimmerSound();
  } else if (isHolding) {
    if (gm->toolSelected) MovementFunction();
  } else if (gm->toolSelected) {
    // This runs on every idle step, not just once after the release. ToolStopped also makes the
    // gauge ready again, so a new hold can start it only after such a step.
    returnToRest(dt);
    gauge->ToolStopped();
  }
}

void MoverScript::MovementFunction() {
  const engine::Camera* main = engine::Camera::main();
  if (!main || !objectToPlace) return;
  const glm::vec3 finger = main->screenToWorldPoint(glm::vec3(toolScreenPoint(), distance));
  objectToPlace->transform().setPosition(finger + touchpos);
}

glm::vec2 MoverScript::toolScreenPoint() const {
  return engine::Engine::current().input().mousePosition() + glm::vec2(pointOffset);
}

void MoverScript::placeOnSurface(const engine::RaycastHit& hit, float dt) {
  engine::Transform& carrier = objectToPlace->transform();
  // Touching the surface drops the grab offset for the rest of the hold: if the ray then misses,
  // MovementFunction puts the carrier exactly at the finger's point.
  touchpos = glm::vec3(0.0f);
  carrier.setPosition(hit.point);
  const glm::quat onSurface = toolmath::fromToRotation(glm::vec3(0, 1, 0), hit.normal);
  // The position snaps but the turn is eased: with speed 10 and a step of 0.02 s the factor is
  // 0.2, so each step covers a fifth of the turn still left.
  carrier.setRotation(glm::slerp(carrier.rotation(), onSurface, toolmath::smoothing(speed, dt)));
}

void MoverScript::razorCountdown(const engine::RaycastHit* hit, float dt) {
  // The countdown runs on whether or not the ray hits. The step that brings it to zero still
  // returns, so the earliest nick comes one step later, and a razor off the surface stays at zero
  // or just below until a hit arrives.
  if (timeLeftForCut > 0.0f) {
    timeLeftForCut -= dt;
    return;
  }
  // Off the head there is nowhere to leave a mark: the nick waits for the next touch of skin.
  if (!hit) return;
  const glm::vec3& n = hit->normal;
  engine::GameObject* skin = hit->collider ? &hit->collider->gameObject() : nullptr;
  engine::GameObject* mark = engine::instantiate(cutObject, hit->point, glm::quat(0.0f, n.x, n.y, n.z), skin);
  timeLeftForCut = kCutInterval;
  if (SoundManager::instance) SoundManager::instance->HurtClip();
  if (mark) mark->setActive(true);
}

void MoverScript::returnToRest(float dt) {
  engine::Transform& carrier = objectToPlace->transform();
  // Worked out afresh each step, so the rest place keeps up with a camera that moves or a screen
  // that changes size.
  const glm::vec3 home = toolmath::viewportToWorldPoint(*gameCamera, offset);
  carrier.setPosition(toolmath::slerpVector(carrier.position(), home, toolmath::smoothing(speed, dt)));
  // Only the position glides; the rest orientation is set at once.
  carrier.setEulerAngles(rotation);
}

static const bool registered = engine::reflect::type<MoverScript>("MoverScript")
                                   .field("objectToPlace", &MoverScript::objectToPlace)
                                   .field("gameCamera", &MoverScript::gameCamera)
                                   .field("speed", &MoverScript::speed)
                                   .field("mask", &MoverScript::mask)
                                   .field("distance", &MoverScript::distance)
                                   .field("pointOffset", &MoverScript::pointOffset)
                                   .field("offset", &MoverScript::offset)
                                   .field("rotation", &MoverScript::rotation)
                                   .field("isHolding", &MoverScript::isHolding)
                                   .field("withinRange", &MoverScript::withinRange)
                                   .field("timeLeftForCut", &MoverScript::timeLeftForCut)
                                   .field("toolCanvasScript", &MoverScript::toolCanvasScript)
                                   .field("touchpos", &MoverScript::touchpos)
                                   .op("MovementFunction", &MoverScript::MovementFunction)
                                   .done();
