// The bot's finger on the tool: take it from its rest, hold it on bare skin until the gauge
// has run, then steer it from piece to piece along a way that keeps its contact box clear of
// every piece the level keeps, turning the camera when the pieces left are out of sight.
#include <algorithm>
#include <bit>
#include <cmath>
#include <queue>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/Game.h"
#include "core/Level.h"
#include "level/GameManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Time.h"
#include "platform/engine/UI.h"
#include "platform/packages/painting/PaintableTexture.h"
#include "sim/Autoplay.h"
#include "sim/ScreenPoints.h"
#include "tools/CameraLookPanel.h"
#include "tools/MoverScript.h"
#include "tools/ToolCanvas.h"
#include "tools/ToolGrip.h"
#include "tools/ToolMath.h"
#include "tools/TrimmerScript.h"

namespace {

constexpr float kStepPixels = 9.0f;      // most the finger moves in a frame on the head
constexpr float kApproachPixels = 24.0f; // most it moves in a frame bringing the tool to the head
constexpr float kCell = 8.0f;            // grid of the way-finding, pixels
constexpr int kMostCells = 40000;        // way-finding gives up after this many cells
constexpr float kKeepClear = 0.008f;     // metres kept between the contact box and a kept piece
constexpr float kSureTouch = 0.004f;     // metres the contact box reaches into a piece it aims at
constexpr float kRayLength = 100.0f;     // as far as the tool's ray looks
constexpr double kGaugeWait = 3.0;       // longest the gauge may take
constexpr double kRestWait = 3.0;        // longest the tool takes to glide to its rest
constexpr int kMostOrbits = 6;           // camera turns a level may take
constexpr int kDragFrames = 150;         // frames of one drag on the look panel
constexpr float kDragPixels = 4.0f;      // pixels a frame the drag moves
constexpr float kPaintRow = 22.0f;       // pixels between the tattoo tool's rows
constexpr float kWellInView = 0.5f;      // a camera turn goes on until the piece faces it this much
constexpr int kIgnoreRaycastLayer = 2;   // colliders on this layer never take the pointer

// An oriented box in world space.
struct Box {
  glm::vec3 centre{0.0f};  // middle
  glm::vec3 axis[3];       // unit edge directions
  glm::vec3 half{0.0f};    // half edge lengths along them
};

// The box `size` about `centre` in the frame `m`, grown by `grow` metres on every side.
Box boxIn(const glm::mat4& m, const glm::vec3& centre, const glm::vec3& size, float grow) {
  Box b;
  b.centre = glm::vec3(m * glm::vec4(centre, 1.0f));
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 edge(m[i]);
    const float length = glm::length(edge);
    b.axis[i] = length > 0.0f ? edge / length : glm::vec3(0.0f);
    b.half[i] = std::max(0.0f, size[i] * 0.5f * length + grow);
  }
  return b;
}

// Whether two oriented boxes overlap, by the separating axes of both and their cross products.
bool overlap(const Box& a, const Box& b) {
  float r[3][3], ar[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axis[i], b.axis[j]);
      ar[i][j] = std::fabs(r[i][j]) + 1e-6f;
    }
  const glm::vec3 d = b.centre - a.centre;
  const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
  for (int i = 0; i < 3; ++i)
    if (std::fabs(t[i]) > a.half[i] + b.half[0] * ar[i][0] + b.half[1] * ar[i][1] + b.half[2] * ar[i][2]) return false;
  for (int j = 0; j < 3; ++j)
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >
        a.half[0] * ar[0][j] + a.half[1] * ar[1][j] + a.half[2] * ar[2][j] + b.half[j])
      return false;
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = a.half[i1] * ar[i2][j] + a.half[i2] * ar[i1][j];
      const float rb = b.half[j1] * ar[i][j2] + b.half[j2] * ar[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// The collision box `box` of `piece` in world space, grown by `grow`.
std::optional<Box> pieceBox(const engine::GameObject& piece, const engine::BoxCollider* box, float grow) {
  if (!box) return std::nullopt;
  return boxIn(piece.transform().localToWorldMatrix(), box->center, box->size, grow);
}

// The piece's collision box in world space, grown by `grow`.
std::optional<Box> pieceBox(const engine::GameObject& piece, float grow) {
  return pieceBox(piece, piece.getComponent<engine::BoxCollider>(), grow);
}

// Whether two boxes are surely apart: their bounding spheres do not meet.
bool farApart(const Box& a, const Box& b) {
  const float reach = glm::length(a.half) + glm::length(b.half);
  const glm::vec3 d = b.centre - a.centre;
  return glm::dot(d, d) > reach * reach;
}

bool hasTag(const engine::GameObject& go, const char* tag) { return go.tag() == tag; }

bool inList(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject& go) {
  for (const auto& r : list)
    if (r.get() == &go) return true;
  return false;
}

}  // namespace

// The tool a player takes for the level: the razor where fine hair must go, else the tool of
// the level's kind.
int Autoplay::toolFor(const GameManager& gm) const {
  const core::Level& level = gm.levels[std::size_t(gm.levelIndex)];
  switch (level.selectLevelType) {
    case core::LevelType::HairCutting: {
      bool fine = false;
      for (const auto& p : level.shouldBeDisabled) fine = fine || (p && hasTag(*p, core::PieceTag::LightHair));
      const auto& razor = gm.tools[core::ToolSlot::Razor].toolButton;
      return fine && razor && razor->gameObject().activeInHierarchy() ? core::ToolSlot::Razor : core::ToolSlot::Trimmer;
    }
    case core::LevelType::Masking: return core::ToolSlot::MaskPaste;
    case core::LevelType::Colour: return core::ToolSlot::ColourBrush;
    case core::LevelType::Tattoo: return core::ToolSlot::TattooTool;
  }
  return core::ToolSlot::Trimmer;
}

// The level's work: tool in hand and on the head until Finish shows (a mask sets by itself);
// aiming to fail, a kept piece is cut afterwards until the score is below the target.
bool Autoplay::work(LevelRun& run, Aim aim) {
  GameManager& gm = *GameManager::instance;
  const core::Level& level = gm.levels[std::size_t(run.index)];
  const int slot = toolFor(gm);
  if (!takeTool(slot, run) || !grabTool(run)) return false;

  if (level.selectLevelType == core::LevelType::Tattoo) {
    if (!startTool(run)) return false;
    const bool painted = paintSkin([&] { return gm.finishButton && gm.finishButton->activeInHierarchy(); }, run);
    releaseTool();
    return painted;
  }

  std::vector<Piece> targets, kept;
  const auto& wanted = level.selectLevelType == core::LevelType::Colour ? level.ColouredHair : level.shouldBeDisabled;
  for (const auto& p : wanted)
    if (p && relevant(*p)) targets.push_back(Piece{p.get()});
  // Colouring a kept lock costs nothing, so the brush keeps clear of nothing.
  if (level.selectLevelType != core::LevelType::Colour)
    for (const auto& p : level.shouldBeKeptEnabled)
      if (p && relevant(*p)) kept.push_back(Piece{p.get()});
  const Done finished = [&] {
    return level.selectLevelType == core::LevelType::Masking ? gm.onetimerun || gm.IsGameFinish
                                                             : gm.finishButton && gm.finishButton->activeInHierarchy();
  };
  if (!startTool(run) || !visitPieces(targets, kept, finished, run)) {
    releaseTool();
    return false;
  }
  if (aim == Aim::Fail) {
    // The kept pieces are the targets now, until the score has fallen below the target.
    const Done spoilt = [&] { return int(gm.currentScore) < gm.targetScore; };
    if (!visitPieces(kept, {}, spoilt, run)) {
      releaseTool();
      return false;
    }
  }
  releaseTool();
  return true;
}

// Presses the tool's button and waits until the tool rests in its place.
bool Autoplay::takeTool(int slot, LevelRun& run) {
  GameManager& gm = *GameManager::instance;
  const core::Tool& tool = gm.tools[std::size_t(slot)];
  if (!tool.toolButton) {
    run.why = "no button for tool " + std::to_string(slot);
    return false;
  }
  engine::GameObject* button = &tool.toolButton->gameObject();
  // The first level's tutorial comes up over the tool bar: it is read and closed first.
  engine::Input& input = game_.engine().input();
  auto* widget = button->getComponent<engine::Widget>();
  waitFor(
      [&] {
        if (gm.TattooTutorial && gm.TattooTutorial->activeInHierarchy()) return true;
        return button->activeInHierarchy() && widget &&
               input.widgetHandlerAt(widget->screenRect().center()) == tool.toolButton.get();
      },
      kButtonWait);
  if (gm.TattooTutorial && gm.TattooTutorial->activeInHierarchy() &&
      !press(findButton(gm.TattooTutorial.get(), "CloseButton"), run))
    return false;
  if (!press(button, run)) return false;
  if (!waitFor([&] { return gm.toolSelected && gm.selectedTool == slot; }, kButtonWait)) {
    run.why = "the tool never came to hand";
    return false;
  }
  return true;
}

// Waits for the tool at rest, then presses on its handle where it is drawn.
bool Autoplay::grabTool(LevelRun& run) {
  GameManager& gm = *GameManager::instance;
  MoverScript* mover = gm.moverScript.get();
  engine::GameObject* handle = gm.ObjectDraggerGO.get();
  if (!mover || !handle || !mover->objectToPlace) {
    run.why = "no tool handle";
    return false;
  }
  waitForRest();
  engine::GameObject* toolObject = gm.ToolStore.get();
  const auto* contacts = toolObject ? toolObject->getComponent<TrimmerScript>() : nullptr;
  toolHasBox_ = contacts && contacts->boxCollider;
  if (toolHasBox_) {
    toolInCarrier_ = glm::inverse(mover->objectToPlace->transform().localToWorldMatrix()) *
                     toolObject->transform().localToWorldMatrix();
    toolBoxCenter_ = contacts->boxCollider->center;
    toolBoxSize_ = contacts->boxCollider->size;
  }

  const engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    run.why = "no camera";
    return false;
  }
  const glm::vec3 at = camera->worldToScreenPoint(handle->transform().position());
  engine::Input& input = game_.engine().input();
  input.pointerDown(glm::vec2(at));
  ++run.presses;
  if (!frames(1)) return false;
  if (!mover->isHolding) {
    input.pointerUp();
    frames(1);
    char where[64];
    std::snprintf(where, sizeof where, "%.0f %.0f", at.x, at.y);
    run.why = std::string("the press on the tool at ") + where + " missed its handle";
    return false;
  }
  return true;
}

// Waits until the tool has glided back to its rest place: the carrier stops moving.
void Autoplay::waitForRest() {
  const MoverScript* mover = GameManager::instance ? GameManager::instance->moverScript.get() : nullptr;
  if (!mover || !mover->objectToPlace) return;
  glm::vec3 last = mover->objectToPlace->transform().position();
  int still = 0;
  waitFor(
      [&] {
        const glm::vec3 now = mover->objectToPlace->transform().position();
        still = glm::length(now - last) < 1e-4f ? still + 1 : 0;
        last = now;
        return still >= 3;
      },
      kRestWait);
}

// Whether a press at this screen point would take the tool by its grip rather than reach what
// lies under it, as the engine's pointer sees colliders.
bool Autoplay::onHandle(const glm::vec2& point) const {
  const GameManager& gm = *GameManager::instance;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera || !gm.ObjectDraggerGO || !gm.ObjectDraggerGO->activeInHierarchy()) return false;
  const engine::Ray ray = camera->screenPointToRay(point);
  const auto hit = game_.engine().physics().raycast(ray.origin, ray.direction, camera->farClipPlane,
                                                    engine::kAllLayers & ~(1u << kIgnoreRaycastLayer), true);
  return hit && hit->collider && hit->collider->gameObject().getComponent<ToolGrip>();
}

// Lifts the finger.
void Autoplay::releaseTool() {
  game_.engine().input().pointerUp();
  frames(1);
}

// Brings the held tool onto bare skin, clear of every piece it could change, and holds it
// there until the gauge has run.
bool Autoplay::startTool(LevelRun& run) {
  GameManager& gm = *GameManager::instance;
  const core::Level& level = gm.levels[std::size_t(gm.levelIndex)];
  std::vector<Piece> all;
  for (const auto* list : {&level.shouldBeDisabled, &level.shouldBeKeptEnabled, &level.ColouredHair})
    for (const auto& p : *list)
      if (p && relevant(*p)) all.push_back(Piece{p.get()});
  const std::optional<glm::vec2> spot = restingSpot(all);
  if (!spot) {
    run.why = "no bare skin in view to start the tool on";
    return false;
  }
  // Straight there: nothing the tool touches before it has started counts.
  const glm::vec2 from = toolPoint();
  const int steps = std::max(1, int(std::ceil(glm::length(*spot - from) / kApproachPixels)));
  std::vector<glm::vec2> path;
  for (int i = 1; i <= steps; ++i) path.push_back(from + (*spot - from) * (float(i) / float(steps)));
  moveTool(path, [] { return false; });
  const ToolCanvas* gauge = gm.moverScript ? gm.moverScript->toolCanvasScript.get() : nullptr;
  if (!gauge || !waitFor([&] { return gauge->toolStarted; }, kGaugeWait)) {
    run.why = gm.moverScript && gm.moverScript->withinRange ? "the tool's gauge never ran out"
                                                           : "the tool never came within reach of the head";
    return false;
  }
  return true;
}

// Takes every target the tool can reach, the nearest first, until `done`; turns the camera
// when those left are out of sight.
bool Autoplay::visitPieces(std::vector<Piece> targets, const std::vector<Piece>& kept, const Done& done,
                           LevelRun& run) {
  bool looked = false;
  int orbits = 0;
  std::vector<const engine::GameObject*> missed;  // not taken from this view
  while (!done()) {
    if (closed_) return false;
    std::erase_if(targets, [&](const Piece& p) { return taken(p); });
    if (targets.empty()) {
      run.why = "every piece is done but the level is not";
      return false;
    }
    // The nearest target the tool can reach from here.
    const glm::vec2 at = toolPoint();
    const Piece* best = nullptr;
    glm::vec2 goal(0.0f);
    for (const Piece& p : targets) {
      if (std::find(missed.begin(), missed.end(), p.go) != missed.end()) continue;
      const std::optional<glm::vec2> reach = reachPoint(*p.go, kept);
      if (reach && (!best || glm::length(*reach - at) < glm::length(goal - at))) {
        best = &p;
        goal = *reach;
      }
    }
    if (!best) {
      // Nothing left in sight: turn the camera toward the first of the rest.
      if (++orbits > kMostOrbits) {
        run.why = std::to_string(targets.size()) + " pieces out of the tool's reach";
        return false;
      }
      missed.clear();
      if (!orbitToward(*targets.front().go, kept, run) || !grabTool(run) || !startTool(run)) return false;
      continue;
    }
    const std::vector<glm::vec2> path = route(at, goal, kept);
    if (path.empty()) {
      missed.push_back(best->go);
      continue;
    }
    const Piece piece = *best;
    moveTool(path, [&] { return taken(piece) || done(); });
    // The contact comes with the next physics step.
    for (int i = 0; i < 3 && !taken(piece); ++i) frames(1);
    if (!taken(piece)) {
      // Off and on again: a piece the box already held while the gauge ran counts only anew.
      const glm::vec2 away = goal + glm::vec2(0.0f, 3.0f * kCell);
      if (clearOf(away, kept, kKeepClear)) moveTool({away, goal}, [&] { return taken(piece); });
      for (int i = 0; i < 3 && !taken(piece); ++i) frames(1);
      if (!taken(piece)) missed.push_back(piece.go);
    }
    if (!looked && taken(piece)) {
      stage(run.index, "play");
      looked = true;
    }
  }
  return true;
}

// Drags the tattoo tool row by row over the skin in view until `done`.
bool Autoplay::paintSkin(const Done& done, LevelRun& run) {
  GameManager& gm = *GameManager::instance;
  const core::Level& level = gm.levels[std::size_t(gm.levelIndex)];
  const engine::Camera* camera = engine::Camera::main();
  if (!level.paintableTexture || !camera) {
    run.why = "no skin to paint";
    return false;
  }
  const std::optional<screenpoints::Area> area = screenpoints::areaOf(level.paintableTexture->gameObject(), *camera);
  if (!area) {
    run.why = "the skin is out of sight";
    return false;
  }
  bool looked = false;
  // Over the stencil first, in two passes, the second between the rows of the first; then, if
  // that was not enough, over all the skin in view.
  for (int pass = 0; pass < 3; ++pass) {
    const bool stencilOnly = pass < 2;
    int row = 0;
    for (float y = area->hi.y - kPaintRow * (0.5f + 0.5f * float(pass % 2)); y > area->lo.y; y -= kPaintRow, ++row) {
      std::vector<glm::vec2> points;
      int first = -1, last = -1;  // the row's stretch over the stencil
      for (float x = area->lo.x; x <= area->hi.x; x += kStepPixels) {
        glm::mat4 unused;
        const glm::vec2 p(row % 2 == 0 ? x : area->hi.x - (x - area->lo.x), y);
        if (!toolPoseAt(p, unused)) continue;
        if (onStencil(p)) {
          if (first < 0) first = int(points.size());
          last = int(points.size());
        }
        points.push_back(p);
      }
      if (stencilOnly) {
        if (first < 0) continue;
        const int from = std::max(0, first - 2), to = std::min(int(points.size()) - 1, last + 2);
        points = std::vector<glm::vec2>(points.begin() + from, points.begin() + to + 1);
      }
      if (points.empty()) continue;
      // Over to the row's start, then along it.
      const glm::vec2 from = toolPoint();
      const int steps = std::max(1, int(std::ceil(glm::length(points.front() - from) / kStepPixels)));
      std::vector<glm::vec2> path;
      for (int i = 1; i <= steps; ++i) path.push_back(from + (points.front() - from) * (float(i) / float(steps)));
      path.insert(path.end(), points.begin(), points.end());
      if (moveTool(path, done)) return true;
      if (!looked) {
        stage(run.index, "play");
        looked = true;
      }
    }
  }
  if (waitFor(done, 0.5)) return true;
  run.why = "painted " + std::to_string(int(gm.CurrentTatto)) + "% of the tattoo, not enough";
  return false;
}

// Whether the tattoo's stencil, the design chosen, lies on the skin under this tool point.
bool Autoplay::onStencil(const glm::vec2& point) const {
  const GameManager& gm = *GameManager::instance;
  const core::Level& level = gm.levels[std::size_t(gm.levelIndex)];
  const MoverScript* mover = gm.moverScript.get();
  if (!mover || !mover->gameCamera || std::size_t(tattooChoice_) >= level.AfterTattoo.size()) return false;
  const engine::Texture* design = level.AfterTattoo[std::size_t(tattooChoice_)].get();
  if (!design || design->width() <= 0 || design->height() <= 0) return false;
  const std::optional<Seat> seat = seatAt(point);
  if (!seat) return false;
  const int x = std::clamp(int(seat->uv.x * float(design->width())), 0, design->width() - 1);
  const int y = std::clamp(int(seat->uv.y * float(design->height())), 0, design->height() - 1);
  return design->data()[std::size_t(y) * std::size_t(design->width()) + std::size_t(x)].a > 127;
}

// Lets go of the tool and drags the look panel until `piece` can be reached.
bool Autoplay::orbitToward(const engine::GameObject& piece, const std::vector<Piece>& kept, LevelRun& run) {
  GameManager& gm = *GameManager::instance;
  releaseTool();
  waitForRest();
  const CameraLookPanel* panel = gm.gameCanvas ? gm.gameCanvas->getComponentInChildren<CameraLookPanel>() : nullptr;
  const engine::Camera* camera = engine::Camera::main();
  if (!panel || !camera) {
    run.why = "no look panel to turn the camera";
    return false;
  }
  engine::Input& input = game_.engine().input();
  // How squarely the piece faces the camera round the head: a turn can change only that.
  const auto facing = [&] {
    glm::vec3 up = piece.transform().up(), toCamera = camera->transform().position() - piece.transform().position();
    up.y = toCamera.y = 0.0f;
    if (glm::length(up) < 0.3f) return 1.0f;  // a piece on the crown faces every side
    return glm::dot(glm::normalize(up), glm::normalize(toCamera));
  };
  const float w = float(camera->pixelWidth()), h = float(camera->pixelHeight());
  float direction = 1.0f;
  bool turnedBack = false;
  for (int drag = 0; drag < 6; ++drag) {
    // A press on the panel itself, clear of every button.
    glm::vec2 at(direction > 0 ? w * 0.1f : w * 0.9f, h * 0.5f);
    bool found = false;
    for (float y : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f}) {
      at.y = h * y;
      if (input.widgetHandlerAt(at) == panel && !onHandle(at)) {
        found = true;
        break;
      }
    }
    if (!found) {
      run.why = "the look panel is covered";
      return false;
    }
    const float before = facing();
    input.pointerDown(at);
    ++run.presses;
    if (!frames(1)) return false;
    bool reached = false, wrongWay = false;
    for (int i = 0; i < kDragFrames; ++i) {
      at.x += direction * kDragPixels;
      if (at.x < 2.0f || at.x > w - 2.0f) break;
      input.pointerMove(at);
      if (!frames(1)) return false;
      if (i % 4 == 3 && facing() > kWellInView && reachPoint(piece, kept)) {
        reached = true;
        break;
      }
      if (i == 40 && !turnedBack && facing() < before - 0.02f) {
        wrongWay = true;
        break;
      }
    }
    input.pointerUp();
    if (!frames(1)) return false;
    if (reached) return true;
    if (wrongWay) {
      direction = -direction;
      turnedBack = true;
    }
  }
  run.why = "the camera never turned to " + piece.name();
  return false;
}

// ---- what the finger can reach ----

// Whether the tool in hand changes this piece at all.
bool Autoplay::relevant(const engine::GameObject& piece) const {
  const GameManager& gm = *GameManager::instance;
  switch (gm.selectedTool) {
    case core::ToolSlot::Trimmer: return hasTag(piece, core::PieceTag::TrimmerHair);
    case core::ToolSlot::Razor:
      return hasTag(piece, core::PieceTag::TrimmerHair) || hasTag(piece, core::PieceTag::LightHair);
    case core::ToolSlot::MaskPaste: return hasTag(piece, core::PieceTag::Finish);
    case core::ToolSlot::ColourBrush:
      return hasTag(piece, core::PieceTag::TrimmerHair) &&
             inList(gm.levels[std::size_t(gm.levelIndex)].ColouredHair, piece);
    default: return false;
  }
}

Autoplay::Piece::Piece(engine::GameObject* piece) : go(piece), box(piece->getComponent<engine::BoxCollider>()) {}

// Whether the tool can change the piece no more: cut away, or its collider spent.
bool Autoplay::taken(const Piece& piece) const {
  return !piece.go->activeInHierarchy() || !piece.box || !piece.box->enabled();
}

// Where the tool would sit for a tool point on screen: on the head under it, turned onto the
// surface; `toolBox` is then the contact box's frame. Nothing when the ray misses the head.
std::optional<glm::vec3> Autoplay::toolPoseAt(const glm::vec2& point, glm::mat4& toolBox) const {
  const std::optional<Seat> seat = seatAt(point);
  if (!seat) return std::nullopt;
  const glm::mat4 carrier = glm::translate(glm::mat4(1.0f), seat->point) *
                            glm::mat4_cast(toolmath::fromToRotation(glm::vec3(0, 1, 0), seat->normal));
  toolBox = carrier * toolInCarrier_;
  return seat->point;
}

// The head under a tool point, remembered for as long as the camera, the head and the
// finger's offset stay as they are.
std::optional<Autoplay::Seat> Autoplay::seatAt(const glm::vec2& point) const {
  const GameManager& gm = *GameManager::instance;
  const MoverScript* mover = gm.moverScript.get();
  const engine::Camera* camera = mover && mover->gameCamera ? mover->gameCamera.get() : nullptr;
  const core::Level* level = gm.levelIndex >= 0 && std::size_t(gm.levelIndex) < gm.levels.size()
                                 ? &gm.levels[std::size_t(gm.levelIndex)]
                                 : nullptr;
  if (!camera) return std::nullopt;
  const float w = float(camera->pixelWidth()), h = float(camera->pixelHeight());

  std::array<std::uint32_t, 53> view{};
  std::size_t at = 0;
  const auto add = [&](const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) view[at++] = std::bit_cast<std::uint32_t>(values[i]);
  };
  const glm::mat4 toCamera = camera->worldToCameraMatrix(), projection = camera->projectionMatrix();
  const glm::mat4 head = level && level->paintableTexture ? level->paintableTexture->gameObject().transform().localToWorldMatrix()
                                                          : glm::mat4(0.0f);
  add(&toCamera[0][0], 16);
  add(&projection[0][0], 16);
  add(&head[0][0], 16);
  const float size[4] = {w, h, mover->pointOffset.x, mover->pointOffset.y};
  add(size, 4);
  view[at] = mover->mask;
  if (view != seats_.view) {
    seats_.view = view;
    seats_.seats.clear();
  }
  const std::uint64_t key = (std::uint64_t(std::bit_cast<std::uint32_t>(point.x)) << 32) | std::bit_cast<std::uint32_t>(point.y);
  if (const auto it = seats_.seats.find(key); it != seats_.seats.end()) return it->second;

  std::optional<Seat> seat;
  // The finger itself must stay on the screen.
  const glm::vec2 finger = point - glm::vec2(mover->pointOffset);
  if (finger.x >= 2.0f && finger.y >= 2.0f && finger.x <= w - 2.0f && finger.y <= h - 2.0f) {
    const engine::Ray ray = camera->screenPointToRay(point);
    if (const auto hit = game_.engine().physics().raycast(ray.origin, ray.direction, kRayLength, mover->mask, false))
      seat = Seat{hit->point, hit->normal, hit->textureCoord};
  }
  seats_.seats.emplace(key, seat);
  return seat;
}

// Whether the tool's contact box at this tool point stays `margin` clear of every live piece.
bool Autoplay::clearOf(const glm::vec2& point, const std::vector<Piece>& pieces, float margin) const {
  glm::mat4 frame;
  if (!toolPoseAt(point, frame)) return false;
  if (!toolHasBox_) return true;
  const Box tool = boxIn(frame, toolBoxCenter_, toolBoxSize_, margin);
  for (const Piece& p : pieces) {
    if (taken(p)) continue;
    const std::optional<Box> b = pieceBox(*p.go, p.box.get(), 0.0f);
    if (b && !farApart(tool, *b) && overlap(tool, *b)) return false;
  }
  return true;
}

// Whether the contact box at this tool point surely reaches into the piece.
bool Autoplay::touches(const glm::vec2& point, const engine::GameObject& piece) const {
  glm::mat4 frame;
  if (!toolHasBox_ || !toolPoseAt(point, frame)) return false;
  const std::optional<Box> b = pieceBox(piece, -kSureTouch);
  return b && overlap(boxIn(frame, toolBoxCenter_, toolBoxSize_, -kSureTouch), *b);
}

// A tool point from which the tool takes the piece without touching a kept one: the piece's
// own spot on screen first, then rings round it.
std::optional<glm::vec2> Autoplay::reachPoint(const engine::GameObject& piece, const std::vector<Piece>& kept) const {
  const GameManager& gm = *GameManager::instance;
  const engine::Camera* camera = gm.moverScript ? gm.moverScript->gameCamera.get() : nullptr;
  if (!camera) return std::nullopt;
  const glm::vec3 s = camera->worldToScreenPoint(piece.transform().position());
  if (s.z <= 0.0f) return std::nullopt;
  const glm::vec2 centre(s);
  for (int ring = 0; ring <= 4; ++ring) {
    const int around = ring == 0 ? 1 : 8;
    for (int k = 0; k < around; ++k) {
      const float angle = float(k) * glm::two_pi<float>() / float(around);
      const glm::vec2 p = centre + float(ring) * kCell * glm::vec2(std::cos(angle), std::sin(angle));
      if (touches(p, piece) && clearOf(p, kept, kKeepClear)) return p;
    }
  }
  return std::nullopt;
}

// A way for the tool point from `from` to `to` that keeps clear of the kept pieces: straight
// when the line is clear, else over a grid of the screen; empty when there is none.
std::vector<glm::vec2> Autoplay::route(const glm::vec2& from, const glm::vec2& to, const std::vector<Piece>& kept) const {
  const float length = glm::length(to - from);
  const int samples = std::max(1, int(std::ceil(length / 4.0f)));
  bool straight = true;
  for (int i = 1; i <= samples && straight; ++i)
    straight = clearOf(from + (to - from) * (float(i) / float(samples)), kept, kKeepClear);
  if (straight) return {to};

  // A* over grid cells, each tried once it is reached.
  const GameManager& gm = *GameManager::instance;
  const engine::Camera* camera = gm.moverScript->gameCamera.get();
  const int cols = int(float(camera->pixelWidth()) / kCell), rows = int(float(camera->pixelHeight()) / kCell);
  const auto cellOf = [&](const glm::vec2& p) {
    return glm::ivec2(std::clamp(int(p.x / kCell), 0, cols - 1), std::clamp(int(p.y / kCell), 0, rows - 1));
  };
  const auto centreOf = [&](const glm::ivec2& c) { return (glm::vec2(c) + 0.5f) * kCell; };
  const glm::ivec2 start = cellOf(from), goal = cellOf(to);
  const auto key = [&](const glm::ivec2& c) { return c.y * cols + c.x; };
  std::unordered_map<int, char> open;     // cell: 1 free, 0 blocked
  std::unordered_map<int, float> cost;    // cell: best cost so far
  std::unordered_map<int, int> cameFrom;  // cell: the cell before it
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> frontier;
  const auto free = [&](const glm::ivec2& c) {
    auto [it, fresh] = open.try_emplace(key(c), 0);
    if (fresh) it->second = char(c == goal || clearOf(centreOf(c), kept, kKeepClear));
    return it->second != 0;
  };
  cost[key(start)] = 0.0f;
  frontier.push({0.0f, key(start)});
  int tried = 0;
  bool found = false;
  while (!frontier.empty() && tried < kMostCells) {
    const auto [f, k] = frontier.top();
    frontier.pop();
    const glm::ivec2 c(k % cols, k / cols);
    if (c == goal) {
      found = true;
      break;
    }
    ++tried;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const glm::ivec2 n = c + glm::ivec2(dx, dy);
        if (n.x < 0 || n.y < 0 || n.x >= cols || n.y >= rows || !free(n)) continue;
        const float g = cost[k] + ((dx != 0 && dy != 0) ? 1.4142f : 1.0f);
        auto it = cost.find(key(n));
        if (it != cost.end() && it->second <= g) continue;
        cost[key(n)] = g;
        cameFrom[key(n)] = k;
        frontier.push({g + glm::length(glm::vec2(goal - n)), key(n)});
      }
  }
  if (!found) return {};
  std::vector<glm::vec2> path{to};
  for (int k = cameFrom[key(goal)]; k != key(start); k = cameFrom[k]) path.push_back(centreOf({k % cols, k / cols}));
  std::reverse(path.begin(), path.end());
  return path;
}

// Moves the finger so the tool point follows the path, a few pixels a frame; true as soon as
// `stop` holds.
bool Autoplay::moveTool(const std::vector<glm::vec2>& path, const Done& stop) {
  engine::Input& input = game_.engine().input();
  const GameManager& gm = *GameManager::instance;
  const glm::vec2 offset = gm.moverScript ? glm::vec2(gm.moverScript->pointOffset) : glm::vec2(0.0f);
  glm::vec2 at = toolPoint();
  for (const glm::vec2& next : path) {
    const int steps = std::max(1, int(std::ceil(glm::length(next - at) / kStepPixels)));
    const glm::vec2 from = at;
    for (int i = 1; i <= steps; ++i) {
      at = from + (next - from) * (float(i) / float(steps));
      input.pointerMove(at - offset);
      if (!frames(1)) return false;
      if (stop()) return true;
    }
  }
  return stop();
}

// A tool point on the head in view where the contact box touches none of `avoid`: the one
// nearest the middle of the head.
std::optional<glm::vec2> Autoplay::restingSpot(const std::vector<Piece>& avoid) const {
  const GameManager& gm = *GameManager::instance;
  const engine::Camera* camera = gm.moverScript ? gm.moverScript->gameCamera.get() : nullptr;
  const core::Level& level = gm.levels[std::size_t(gm.levelIndex)];
  if (!camera || !level.paintableTexture) return std::nullopt;
  const engine::GameObject& head = level.paintableTexture->gameObject();
  const std::optional<screenpoints::Area> area = screenpoints::areaOf(head, *camera);
  if (!area) return std::nullopt;
  const glm::vec3 middle = camera->worldToScreenPoint(head.transform().position());
  std::optional<glm::vec2> best;
  for (float y = area->lo.y; y <= area->hi.y; y += 2.0f * kCell)
    for (float x = area->lo.x; x <= area->hi.x; x += 2.0f * kCell) {
      const glm::vec2 p(x, y);
      if (best && glm::length(p - glm::vec2(middle)) >= glm::length(*best - glm::vec2(middle))) continue;
      if (clearOf(p, avoid, 2.0f * kKeepClear)) best = p;
    }
  return best;
}

// Where the tool point is now: the finger plus the tool's offset from it.
glm::vec2 Autoplay::toolPoint() const {
  const GameManager& gm = *GameManager::instance;
  const glm::vec2 offset = gm.moverScript ? glm::vec2(gm.moverScript->pointOffset) : glm::vec2(0.0f);
  return game_.engine().input().mousePosition() + offset;
}
