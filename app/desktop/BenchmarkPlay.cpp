/*
 * Drives the game's input and buttons one step per frame through a chain of stages: close the
 * choice, click the tool, press on the dragged object, glide onto the skin, wait, then sweep. A
 * stage that cannot finish yet is tried again on the next frame, under one frame limit for the
 * whole chain. findRoute() supplies the finger points that the glide aims at and the sweep
 * follows. The pointer pressed in the Grab stage is not released here, so the tool stays held
 * throughout.
 */
#include "desktop/BenchmarkPlay.h"

#include <algorithm>
#include <string>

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
#include "platform/engine/UI.h"
#include "platform/packages/painting/PaintableTexture.h"
#include "tools/MoverScript.h"

namespace {

// 1800 frames, which is 30 seconds at 60 frames a second.
constexpr int kGiveUpFrames = 60 * 30;  // frames the road may take before timing starts anyway
constexpr int kSettleFrames = 60;       // frames for the tool to glide in, and for its gauge
constexpr int kMoveFrames = 12;         // frames the finger takes onto the skin
constexpr float kStepFraction = 1.0f / 40.0f;  // spacing of the route's points, a share of the screen height
constexpr float kFar = 1000.0f;         // how far the route looks for the skin

// The tool slot a level type plays with: trimmer, mask paste, colour brush, tattoo needle.
std::size_t toolFor(core::LevelType type) {
  switch (type) {
    case core::LevelType::HairCutting: return 0;
    case core::LevelType::Masking: return 2;
    case core::LevelType::Colour: return 3;
    case core::LevelType::Tattoo: return 4;
  }
  return 0;
}

// The level being played, or null.
const core::Level* levelOf(const GameManager& gm) {
  return gm.levelIndex >= 0 && std::size_t(gm.levelIndex) < gm.levels.size() ? &gm.levels[std::size_t(gm.levelIndex)]
                                                                            : nullptr;
}

}  // namespace

bool BenchmarkPlay::tap(const char* address) {
  std::string why;
  const engine::reflect::Node node = engine::reflect::resolve(address, why);
  if (!why.empty() || node.none || !node.object) return false;
  auto* go = dynamic_cast<engine::GameObject*>(node.object);
  // Anything resolved that is not a game object is cast unchecked to a component, so an address
  // must name one or the other.
  if (!go) go = &static_cast<engine::Component*>(node.object)->gameObject();
  auto* button = go->getComponent<engine::Button>();
  return button && go->activeInHierarchy() && button->click();
}

// Projects the skin's bounding box onto the screen, then probes a grid over it with rays and keeps
// the points that hit the skin.
bool BenchmarkPlay::findRoute(engine::Engine& engine) {
  route_.clear();
  const GameManager* gm = GameManager::instance.get();
  const engine::Camera* camera = engine::Camera::main();
  const core::Level* level = gm ? levelOf(*gm) : nullptr;
  const auto* skin = level ? level->paintableTexture.get() : nullptr;
  if (!camera || !skin) return false;
  const engine::GameObject& go = skin->gameObject();
  const auto* renderer = go.getComponent<engine::MeshRenderer>();
  if (!renderer || !renderer->mesh) return false;
  // The box the skin's mesh takes on the screen.
  const glm::vec3 lo = renderer->mesh->boundsMin(), hi = renderer->mesh->boundsMax();
  // Starts inside out, so if all corners lie behind the camera the box stays empty and the scan
  // below runs no row.
  glm::vec2 min(1e9f), max(-1e9f);
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks low or high on one axis: i = 5 gives high x, low y, high z.
    const glm::vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    const glm::vec3 s = camera->worldToScreenPoint(go.transform().transformPoint(corner));
    if (s.z <= 0.0f) continue;
    min = glm::min(min, glm::vec2(s));
    max = glm::max(max, glm::vec2(s));
  }
  min = glm::max(min, glm::vec2(0.0f));
  max = glm::min(max, glm::vec2(float(camera->pixelWidth()), float(camera->pixelHeight())));
  const glm::vec2 offset = gm->moverScript ? glm::vec2(gm->moverScript->pointOffset) : glm::vec2(0.0f);
  // A screen 1280 pixels high gives 32-pixel steps; the floor of 4 keeps the scan finite and
  // affordable on tiny ones.
  const float step = std::max(4.0f, float(camera->pixelHeight()) * kStepFraction);
  const std::uint32_t layer = 1u << go.layer();
  int row = 0;
  for (float y = min.y; y <= max.y; y += step, ++row)
    for (int k = 0;; ++k) {
      // Odd rows run backwards so that consecutive points stay close. From x 100 to 170 in steps
      // of 32, even rows give 100, 132, 164 and odd rows 170, 138, 106.
      const float x = row % 2 == 0 ? min.x + float(k) * step : max.x - float(k) * step;
      if (x < min.x || x > max.x) break;
      // A point counts when the tool there would rest on the skin itself.
      const engine::Ray ray = camera->screenPointToRay(glm::vec2(x, y));
      const auto hit = engine.physics().raycast(ray.origin, ray.direction, kFar, layer, false);
      // Another object on the same layer hit first rules the point out. The ray tests where the
      // tool should be, so the finger's point is stored with the tool's offset taken off.
      if (hit && hit->collider && &hit->collider->gameObject() == &go) route_.push_back(glm::vec2(x, y) - offset);
    }
  return !route_.empty();
}

bool BenchmarkPlay::step(engine::Engine& engine) {
  engine::Input& input = engine.input();
  // Handled before the frame limit and the level lookup, so a level in play can no longer give up.
  if (stage_ == Stage::Playing) {
    input.pointerMove(route_[next_]);
    // Turns round at either end: three points entered at index 1 are visited as 1, 2, 1, 0, 1, 2.
    // A single point is skipped because stepping from it would leave the route.
    if (route_.size() > 1) {
      if ((direction_ > 0 && next_ + 1 == route_.size()) || (direction_ < 0 && next_ == 0)) direction_ = -direction_;
      next_ = std::size_t(std::ptrdiff_t(next_) + direction_);
    }
    return true;
  }
  if (stage_ == Stage::GaveUp) return true;
  // Counted before the level is looked up, so a level that never appears also ends the wait.
  // Giving up returns true, which lets timing start.
  if (++total_ > kGiveUpFrames) {
    stage_ = Stage::GaveUp;
    return true;
  }
  ++frames_;
  const GameManager* gm = GameManager::instance.get();
  const core::Level* level = gm ? levelOf(*gm) : nullptr;
  if (!level) return false;
  const auto next = [this](Stage s) {
    stage_ = s;
    frames_ = 0;
  };
  switch (stage_) {
    case Stage::Choose:
      // Tattoo and colour levels ask for a choice; haircut and mask levels show the required look.
      if (gm->TattooSelectionPanel && gm->TattooSelectionPanel->activeInHierarchy()) {
        if (tap("GameManager.ChooseTattooImg[0]")) next(Stage::Tool);
      } else if (gm->ColorSelection && gm->ColorSelection->activeInHierarchy()) {
        if (tap("GameManager.ColorSelection.child[2]")) next(Stage::Tool);
      } else if (level->selectLevelType == core::LevelType::HairCutting ||
                 level->selectLevelType == core::LevelType::Masking) {
        if (tap("GameManager.requiredLookObject.child[2].child[1]")) next(Stage::Tool);
      }
      break;
    case Stage::Tool: {
      const std::size_t slot = toolFor(level->selectLevelType);
      if (slot < gm->tools.size() && gm->tools[slot].toolButton && gm->tools[slot].toolButton->click())
        next(Stage::Grab);
      break;
    }
    case Stage::Grab: {
      const engine::Camera* camera = engine::Camera::main();
      // The frame count restarted when the tool was clicked, so this waits for the tool to settle
      // before reading its position.
      if (frames_ < kSettleFrames || !camera || !gm->ObjectDraggerGO || !gm->ObjectDraggerGO->activeInHierarchy()) break;
      const glm::vec3 at = camera->worldToScreenPoint(gm->ObjectDraggerGO->transform().position());
      if (at.z <= 0.0f) break;
      input.pointerDown(glm::vec2(at));
      from_ = glm::vec2(at);
      next(Stage::Onto);
      break;
    }
    case Stage::Onto:
      // The route is searched for until it has points, then kept.
      if (route_.empty() && !findRoute(engine)) break;
      // Onto the middle of the route, where its gauge runs down.
      next_ = route_.size() / 2;
      // At frame 3 of 12 the finger is a quarter of the way; the cap stops it overshooting if the
      // route was found late.
      input.pointerMove(from_ + (route_[next_] - from_) * std::min(1.0f, float(frames_) / float(kMoveFrames)));
      if (frames_ >= kMoveFrames) next(Stage::Gauge);
      break;
    // No pointer call is made here, so the finger rests on the route's middle, and the sweep later
    // sets out from that same index.
    case Stage::Gauge:
      if (frames_ >= kSettleFrames) next(Stage::Playing);
      break;
    case Stage::Playing:
    case Stage::GaveUp:
      break;
  }
  return stage_ == Stage::Playing;
}
