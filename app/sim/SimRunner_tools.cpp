// The finger on the tool: grab the drag handle, move onto a piece, sweep a surface, let go.
// They press and move the real pointer over the real camera, one frame per pointer event, so
// the handle, the mover, the gauge and the contacts all see what a finger would give them.
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "content/Game.h"
#include "level/GameManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Renderer.h"
#include "sim/ScreenPoints.h"
#include "sim/SimRunner.h"
#include "tools/MoverScript.h"
#include "tools/ToolMath.h"

namespace {

constexpr int kHoverFrames = 12;      // frames a hover takes to reach its object
constexpr int kAimFrames = 4;         // frames more it may take to set the drawn end right on it
constexpr float kSweepStep = 32.0f;   // pixels between the raster's points and rows
constexpr float kFar = 1000.0f;       // how far a sweep looks for the surface
constexpr int kSettleFrames = 180;    // longest wait for a tool to reach its rest place before a grab
constexpr float kAtRest = 0.005f;     // world units from the rest place that count as there

// The object an address names: itself, or the object that carries the component.
engine::GameObject* objectOf(const engine::reflect::Node& node) {
  if (!node.object) return nullptr;
  if (auto* go = dynamic_cast<engine::GameObject*>(node.object)) return go;
  return &static_cast<engine::Component*>(node.object)->gameObject();
}

}  // namespace

// Presses the finger on the tool's drag handle where the camera shows it.
SimRunner::Outcome SimRunner::grab(const Args&) {
  const GameManager* gm = GameManager::instance.get();
  const std::string wanted = "an active drag handle";
  if (!gm) return failed(wanted, "no GameManager");
  const engine::GameObject* handle = gm->ObjectDraggerGO.get();
  if (!handle) return failed(wanted, "none");
  if (!handle->activeInHierarchy()) return failed(wanted, "inactive");
  // A tool just chosen is still gliding to its rest place: the finger waits for it there,
  // as a player takes a tool once it has come to rest.
  const engine::Ref<MoverScript> mover = gm->moverScript;
  const engine::Ref<engine::GameObject> handleRef = gm->ObjectDraggerGO;
  for (int i = 0; i < kSettleFrames && closedAtLine_ == 0 && mover && mover->gameCamera && mover->objectToPlace; ++i) {
    const glm::vec3 rest = toolmath::viewportToWorldPoint(*mover->gameCamera, mover->offset);
    if (glm::distance(mover->objectToPlace->transform().position(), rest) <= kAtRest) break;
    advanceFrames(1);
  }
  if (GameManager::instance.get() != gm || !handleRef) return failed(wanted, "the salon gone while the tool settled");
  if (!handle->activeInHierarchy()) return failed(wanted, "inactive");
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return failed(wanted + " in view", "no main camera");
  const glm::vec3 at = camera->worldToScreenPoint(handle->transform().position());
  if (at.z <= 0.0f) return failed(wanted + " in view", "behind the camera");
  game_->engine().input().pointerDown(glm::vec2(at));
  advanceFrames(1);
  if (gm->moverScript && !gm->moverScript->isHolding)
    return failed("the tool held", "the press missed the handle at " + engine::reflect::formatNumber(at.x) + " " +
                                       engine::reflect::formatNumber(at.y));
  return done();
}

std::optional<SimRunner::Outcome> SimRunner::targetOf(const std::string& address,
                                                      const engine::GameObject*& target) {
  engine::reflect::Node node;
  std::string why;
  if (!resolve(address, node, why)) return error(why);
  if (node.none) return failed("an object", "none");
  target = objectOf(node);
  if (!target) return error(address + " is not an object");
  return std::nullopt;
}

// Moves the finger over a few frames until the tool's drawn working end (or the bare finger,
// with no tool in hand) is on the object's screen point: the finger goes where a player holds
// the tool to put its end there, aimed each frame by where the end is drawn.
SimRunner::Outcome SimRunner::hover(const Args& args) {
  const engine::GameObject* go = nullptr;
  if (auto refusal = targetOf(args[0].text, go)) return *refusal;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return failed("a main camera", "none");
  const glm::vec3 at = camera->worldToScreenPoint(go->transform().position());
  if (at.z <= 0.0f) return failed(args[0].text + " in view", "behind the camera");
  engine::Input& input = game_->engine().input();
  const glm::vec2 target(at);
  for (int i = 1; i <= kHoverFrames + kAimFrames && closedAtLine_ == 0; ++i) {
    const glm::vec2 finger = input.mousePosition(), goal = screenpoints::fingerFor(target);
    if (i > kHoverFrames && glm::length(goal - finger) < 0.5f) break;
    const int left = std::max(1, kHoverFrames + 1 - i);
    input.pointerMove(finger + (goal - finger) / float(left));
    advanceFrames(1);
  }
  return done();
}

// With the tool held, moves it across the object's visible surface in rows, back and forth,
// one point a frame; only points where the camera sees the object's own collider are visited.
SimRunner::Outcome SimRunner::sweep(const Args& args) {
  const engine::GameObject* go = nullptr;
  if (auto refusal = targetOf(args[0].text, go)) return *refusal;
  engine::Engine& engine = game_->engine();
  engine::Input& input = engine.input();
  if (!input.getMouseButton(0)) return failed("the tool held", "the finger up");
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return failed("a main camera", "none");

  const std::optional<screenpoints::Area> area = screenpoints::areaOf(*go, *camera);
  if (!area) return failed(args[0].text + " in view", "off screen");
  const glm::vec2 lo = area->lo, hi = area->hi;

  const std::uint32_t layer = 1u << go->layer();
  int visited = 0, row = 0;
  for (float y = lo.y; y <= hi.y && closedAtLine_ == 0; y += kSweepStep, ++row) {
    for (int k = 0;; ++k) {
      const float x = row % 2 == 0 ? lo.x + float(k) * kSweepStep : hi.x - float(k) * kSweepStep;
      if (x < lo.x || x > hi.x || closedAtLine_ != 0) break;
      // The point counts when the tool there would rest on this very object.
      const engine::Ray ray = camera->screenPointToRay(glm::vec2(x, y));
      const auto hit = engine.physics().raycast(ray.origin, ray.direction, kFar, layer, false);
      if (!hit || !hit->collider || &hit->collider->gameObject() != go) continue;
      input.pointerMove(screenpoints::fingerFor(glm::vec2(x, y)));
      advanceFrames(1);
      ++visited;
    }
  }
  if (visited == 0) return failed(args[0].text + " visible", "no point of it in view");
  return done();
}

// Lifts the finger; one frame sees it.
SimRunner::Outcome SimRunner::release(const Args&) {
  game_->engine().input().pointerUp();
  return advanceFrames(1);
}
