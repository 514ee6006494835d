// The bot's finger on the tool. It sees what a player sees: the customer's locks where they
// are drawn, the required look beside them (what goes, what stays, where the mask goes), the
// stencil on the skin and the tool's working end on screen. It takes the tool from its rest,
// holds its working end on the head until the gauge has run, then steers the end from piece to
// piece along a way that keeps it clear of the locks that stay (lifting the tool where there is
// none), turning the camera when the pieces left are out of sight.
#include <algorithm>
#include <bit>
#include <cmath>
#include <queue>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "content/Game.h"
#include "core/Level.h"
#include "level/GameManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Time.h"
#include "platform/engine/UI.h"
#include "sim/Autoplay.h"
#include "sim/ScreenPoints.h"
#include "tools/CameraLookPanel.h"
#include "tools/MoverScript.h"
#include "tools/ToolCanvas.h"

namespace {

constexpr float kStepPixels = 9.0f;       // most the finger moves in a frame on the head
constexpr float kApproachPixels = 24.0f;  // most it moves in a frame bringing the tool to the head
constexpr float kCell = 8.0f;             // grid of the way-finding, pixels
constexpr int kMostCells = 40000;         // way-finding gives up after this many cells
constexpr float kKeepClearShare = 0.045f;  // share of the screen's height kept between the working end and a lock that stays
constexpr float kNearestClear = 0.75f;    // the share of that margin the end keeps when nothing is reachable with all of it
constexpr float kOnPiece = 6.0f;          // pixels from a piece's drawn outline that count as over it
constexpr float kInMask = 9.0f;           // pixels from the required mask's drawn sheet that count as inside it
constexpr float kFaceAngle = 50.0f;       // degrees from the face's front that still count as the face
constexpr float kHidden = 0.03f;          // metres a point may lie behind the skin in front of it and still show
constexpr float kSamePlace = 1e-4f;       // metres: a model's piece and the customer's in one place are the same piece
constexpr float kRayLength = 100.0f;      // as far as the eye's ray looks for the skin
constexpr double kGaugeWait = 3.0;        // longest the gauge may take
constexpr double kRestWait = 3.0;         // longest the tool takes to glide to its rest
constexpr int kMostOrbits = 6;            // camera turns a level may take
constexpr int kDragFrames = 150;          // frames of one drag on the look panel
constexpr float kDragPixels = 4.0f;       // pixels a frame the drag moves
constexpr float kPaintRow = 22.0f;        // pixels between the tattoo tool's rows
constexpr float kStencilLook = 2.0f;      // pixels between looks for the stencil along a row
constexpr int kSkinDiffers = 24;          // summed channel difference that tells the stencil from bare skin
constexpr float kWellInView = 0.5f;       // a camera turn goes on until the piece faces it this much

// The head of a customer tree: the customer itself, or a required-look model holding one.
engine::GameObject* headOf(engine::GameObject* root) {
  if (!root) return nullptr;
  engine::GameObject* customer = root->name() == "Charcter" ? root : root->findChild("Charcter");
  engine::GameObject* body = customer ? customer->findChild("Body") : nullptr;
  return body ? body->findChild("Head") : nullptr;
}

// Where a piece sits on its head, in the head's own frame.
glm::vec3 placeOnHead(const engine::GameObject& head, const engine::GameObject& piece) {
  return glm::vec3(glm::inverse(head.transform().localToWorldMatrix()) * glm::vec4(piece.transform().position(), 1.0f));
}

// The pieces standing on a head: the objects of its groups that draw a mesh.
std::vector<engine::GameObject*> piecesOn(engine::GameObject& head) {
  std::vector<engine::GameObject*> out;
  for (int g = 0; g < head.childCount(); ++g) {
    engine::GameObject* group = head.child(g);
    if (group->getComponent<engine::MeshRenderer>()) continue;  // a short layer, not a group of pieces
    for (int i = 0; i < group->childCount(); ++i)
      if (group->child(i)->getComponent<engine::MeshRenderer>()) out.push_back(group->child(i));
  }
  return out;
}

// The piece of `pieces` at `place` on its head, if any.
engine::GameObject* pieceAt(const std::vector<engine::GameObject*>& pieces, const engine::GameObject& head,
                            const glm::vec3& place) {
  for (engine::GameObject* p : pieces)
    if (glm::distance(placeOnHead(head, *p), place) < kSamePlace) return p;
  return nullptr;
}

// Whether the required-look model wears this piece: it showed on the model while the look was
// on screen (the stage is put away once the player has seen it).
bool worn(const engine::GameObject& piece, const engine::GameObject* model) {
  const auto* r = piece.getComponent<engine::MeshRenderer>();
  if (!r || !r->enabled()) return false;
  for (const engine::GameObject* go = &piece; go; go = go->parent()) {
    if (!go->activeSelf()) return false;
    if (go == model) return true;
  }
  return false;
}

}  // namespace

// The tool a player takes for the level: the razor where it is offered, as it takes fine hair
// too, else the tool of the level's kind.
int Autoplay::toolFor(const GameManager& gm) const {
  const core::Level& level = gm.levels[std::size_t(gm.levelIndex)];
  switch (level.selectLevelType) {
    case core::LevelType::HairCutting: {
      const auto& razor = gm.tools[core::ToolSlot::Razor].toolButton;
      return razor && razor->gameObject().activeInHierarchy() ? core::ToolSlot::Razor : core::ToolSlot::Trimmer;
    }
    case core::LevelType::Masking: return core::ToolSlot::MaskPaste;
    case core::LevelType::Colour: return core::ToolSlot::ColourBrush;
    case core::LevelType::Tattoo: return core::ToolSlot::TattooTool;
  }
  return core::ToolSlot::Trimmer;
}

// The level's work: tool in hand and on the head until Finish shows (a mask sets by itself);
// aiming to fail, a lock that stays is cut afterwards until the score is below the target.
bool Autoplay::work(LevelRun& run, Aim aim) {
  GameManager& gm = *GameManager::instance;
  const core::Level& level = gm.levels[std::size_t(run.index)];
  const int slot = toolFor(gm);
  if (!takeTool(slot, run) || !grabTool(run)) return false;

  seePieces(slot);
  if (level.selectLevelType == core::LevelType::Tattoo) {
    if (!startTool(restingSpot(), run)) return false;
    const bool painted = paintSkin([&] { return gm.finishButton && gm.finishButton->activeInHierarchy(); }, run);
    releaseTool();
    return painted;
  }

  const Done finished = [&] {
    return level.selectLevelType == core::LevelType::Masking ? gm.onetimerun || gm.IsGameFinish
                                                             : gm.finishButton && gm.finishButton->activeInHierarchy();
  };
  // The gauge runs on bare skin, so that the first piece the tool reaches counts.
  std::optional<glm::vec2> first = restingSpot();
  for (const Piece& p : targets_)
    if (!first) first = reachPoint(p);
  if (!startTool(first, run) || !visitPieces(targets_, finished, run)) {
    releaseTool();
    return false;
  }
  if (aim == Aim::Fail) {
    // The locks that stay are the targets now, until the score has fallen below the target.
    const Done spoilt = [&] { return int(gm.currentScore) < gm.targetScore; };
    std::vector<Piece> spoil = kept_;
    kept_.clear();
    if (!visitPieces(spoil, spoilt, run)) {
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

// Waits for the tool at rest, then presses on its working part where it is drawn.
bool Autoplay::grabTool(LevelRun& run) {
  GameManager& gm = *GameManager::instance;
  MoverScript* mover = gm.moverScript.get();
  if (!mover) {
    run.why = "no tool in hand";
    return false;
  }
  waitForRest();
  const std::optional<glm::vec2> end = screenpoints::workingEnd();
  if (!end) {
    run.why = "the tool is not drawn";
    return false;
  }
  // Just behind the working end, toward the handle, where the finger does not hide the end:
  // the middle of the handle as it shows on the screen, leaving out what an ad view covers.
  std::vector<glm::vec2> body;
  const engine::Camera* camera = engine::Camera::main();
  const engine::GameObject* swing = gm.ToolStore ? gm.ToolStore->findChild("Swing") : nullptr;
  const engine::GameObject* model = swing ? swing->findChild("Model") : nullptr;
  const engine::GameObject* handle = model ? model->findChild("Handle") : nullptr;
  engine::Input& input = game_.engine().input();
  glm::vec2 at = *end;
  if (camera && handle && screenpoints::drawnVertices(*handle, *camera, body)) {
    const engine::Screen& screen = game_.engine().screen();
    std::erase_if(body, [&](const glm::vec2& v) {
      return v.x < 0 || v.y < 0 || v.x >= float(screen.width) || v.y >= float(screen.height) ||
             !input.coverAt(v).empty();
    });
    if (!body.empty()) {
      glm::vec2 middle(0.0f);
      for (const glm::vec2& v : body) middle += v / float(body.size());
      at = middle;
    }
  }
  input.pointerDown(at);
  ++run.presses;
  if (!frames(1)) return false;
  if (!mover->isHolding) {
    input.pointerUp();
    frames(1);
    char where[64];
    std::snprintf(where, sizeof where, "%.0f %.0f", at.x, at.y);
    run.why = std::string("the press on the tool at ") + where + " did not take it";
    return false;
  }
  if (const std::optional<glm::vec2> now = screenpoints::workingEnd()) endOffset_ = *now - at;
  return true;
}

// Waits until the tool has glided back to its rest place: its drawn end stops moving.
void Autoplay::waitForRest() {
  std::optional<glm::vec2> last = screenpoints::workingEnd();
  int still = 0;
  waitFor(
      [&] {
        const std::optional<glm::vec2> now = screenpoints::workingEnd();
        still = now && last && glm::length(*now - *last) < 0.05f ? still + 1 : 0;
        last = now;
        return still >= 3;
      },
      kRestWait);
}

// Whether a press at this screen point would land on the tool as drawn (its handle or its
// working part, with a fingertip to spare) rather than on what lies beside it.
bool Autoplay::onHandle(const glm::vec2& point) const {
  const GameManager& gm = *GameManager::instance;
  const engine::Camera* camera = engine::Camera::main();
  const engine::GameObject* swing = gm.ToolStore ? gm.ToolStore->findChild("Swing") : nullptr;
  const engine::GameObject* model = swing ? swing->findChild("Model") : nullptr;
  if (!camera || !model || !gm.toolSelected) return false;
  std::vector<glm::vec2> drawnTool;
  for (const char* part : {"Handle", "Head"})
    if (const engine::GameObject* go = model->findChild(part)) screenpoints::drawnVertices(*go, *camera, drawnTool);
  const float spare = keepClear();
  return std::any_of(drawnTool.begin(), drawnTool.end(), [&](const glm::vec2& v) { return glm::distance(v, point) < spare; });
}

// Lifts the finger.
void Autoplay::releaseTool() {
  game_.engine().input().pointerUp();
  frames(1);
}

// Brings the held tool's working end straight to `at` on the head and holds it there until the
// gauge has run: nothing the tool touches before it has started counts.
bool Autoplay::startTool(const std::optional<glm::vec2>& at, LevelRun& run) {
  GameManager& gm = *GameManager::instance;
  if (!at) {
    run.why = "no skin in view to start the tool on";
    return false;
  }
  // By way of the middle of the head: taken off its rest the tool keeps the grip's offset from
  // the finger until it first sits on the head, and there it surely does; from then on its end
  // keeps to the finger.
  std::optional<glm::vec2> skin;
  const engine::GameObject* head = headOf(gm.Charcter.get());
  if (const engine::Camera* camera = engine::Camera::main(); camera && head) {
    const glm::vec3 middle = camera->worldToScreenPoint(head->transform().position());
    if (middle.z > 0.0f) skin = glm::vec2(middle);
  }
  std::vector<glm::vec2> path;
  glm::vec2 from = toolPoint();
  for (const glm::vec2& stop : {skin.value_or(*at), *at}) {
    const int steps = std::max(1, int(std::ceil(glm::length(stop - from) / kApproachPixels)));
    for (int i = 1; i <= steps; ++i) path.push_back(from + (stop - from) * (float(i) / float(steps)));
    path.push_back(stop);  // once more, now the end sits where it was aimed
    from = stop;
  }
  moveTool(path, [] { return false; });
  const ToolCanvas* gauge = gm.moverScript ? gm.moverScript->toolCanvasScript.get() : nullptr;
  if (!gauge || !waitFor([&] { return gauge->toolStarted; }, kGaugeWait)) {
    run.why = gm.moverScript && gm.moverScript->withinRange ? "the tool's gauge never ran out"
                                                           : "the tool never came within reach of the head";
    return false;
  }
  return true;
}

// Takes every target the tool can reach, the nearest first, until `done`: along a safe way when
// there is one, else the tool is lifted and put down on the target. The camera turns when
// those left are out of sight.
bool Autoplay::visitPieces(std::vector<Piece> targets, const Done& done, LevelRun& run) {
  bool looked = false;
  int orbits = 0;
  std::vector<const engine::GameObject*> missed;  // not reachable from this view
  while (!done()) {
    if (closed_) return false;
    std::erase_if(targets, [&](const Piece& p) { return changed(p) || p.tried; });
    if (targets.empty()) {
      run.why = "every piece is done but the level is not";
      return false;
    }
    const glm::vec2 at = toolPoint();
    Piece* best = nullptr;
    glm::vec2 goal(0.0f);
    for (Piece& p : targets) {
      if (std::find(missed.begin(), missed.end(), p.go) != missed.end()) continue;
      const std::optional<glm::vec2> reach = reachPoint(p);
      if (reach && (!best || glm::length(*reach - at) < glm::length(goal - at))) {
        best = &p;
        goal = *reach;
      }
    }
    if (!best && clearScale_ > kNearestClear) {
      // Nothing can be reached with a fingertip to spare: the end goes nearer the locks that stay.
      clearScale_ = kNearestClear;
      continue;
    }
    if (!best) {
      // Nothing left in sight: turn the camera toward the first of the rest.
      clearScale_ = 1.0f;
      if (++orbits > kMostOrbits) {
        run.why = std::to_string(targets.size()) + " pieces out of the tool's reach";
        return false;
      }
      missed.clear();
      const Piece next = targets.front();
      if (!orbitToward(next, run) || !grabTool(run)) return false;
      const std::optional<glm::vec2> rest = restingSpot();
      if (!startTool(rest ? rest : reachPoint(next), run)) return false;
      continue;
    }
    Piece& piece = *best;
    const std::vector<glm::vec2> path = route(at, goal);
    if (path.empty()) {
      // No safe way over the skin: lifted, and put down on the piece itself.
      releaseTool();
      if (!grabTool(run) || !startTool(goal, run)) return false;
    } else {
      moveTool(path, [&] { return changed(piece) || done(); });
    }
    // The contact comes with the next physics step.
    for (int i = 0; i < 3 && !changed(piece) && !done(); ++i) frames(1);
    if (!changed(piece) && !done()) {
      // Off and on again: a piece the tool already touched while the gauge ran counts only anew.
      const float clear = keepClear();
      bool wiggled = false;
      for (float r = 2.0f; r <= 4.0f && !wiggled; r += 1.0f)
        for (int k = 0; k < 8 && !wiggled; ++k) {
          const float a = float(k) * glm::two_pi<float>() / 8.0f + glm::half_pi<float>();
          const glm::vec2 away = goal + r * clear * glm::vec2(std::cos(a), std::sin(a));
          if (over(away, piece, clear) || !straight(goal, away)) continue;
          wiggled = true;
          moveTool({away, goal}, [&] { return changed(piece) || done(); });
        }
      for (int i = 0; i < 3 && !changed(piece) && !done(); ++i) frames(1);
      if (!changed(piece)) piece.tried = true;
    }
    if (!looked && changed(piece)) {
      stage(run.index, "play");
      looked = true;
    }
  }
  return true;
}

// Drags the tattoo tool row by row over the stencil drawn on the skin until `done`.
bool Autoplay::paintSkin(const Done& done, LevelRun& run) {
  GameManager& gm = *GameManager::instance;
  const engine::Camera* camera = engine::Camera::main();
  engine::GameObject* head = headOf(gm.Charcter.get());
  if (!head || !camera) {
    run.why = "no skin to paint";
    return false;
  }
  const std::optional<screenpoints::Area> area = screenpoints::areaOf(*head, *camera);
  if (!area) {
    run.why = "the skin is out of sight";
    return false;
  }
  bool looked = false;
  // Over the stencil, in two passes, the second between the rows of the first; then, if that
  // was not enough, over all the skin in view.
  for (int pass = 0; pass < 3; ++pass) {
    const bool stencilOnly = pass < 2;
    int row = 0;
    for (float y = area->hi.y - kPaintRow * (0.5f + 0.5f * float(pass % 2)); y > area->lo.y; y -= kPaintRow, ++row) {
      // The row's stretch over the skin, and over the stencil on it.
      float first = 1e9f, last = -1e9f, skinFrom = 1e9f, skinTo = -1e9f;
      for (float x = area->lo.x; x <= area->hi.x; x += kStencilLook) {
        const glm::vec2 p(x, y);
        if (!seatAt(p) || !safe(p)) continue;
        skinFrom = std::min(skinFrom, x);
        skinTo = std::max(skinTo, x);
        if (stencilOnly && onStencil(p)) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
      }
      if (!stencilOnly) first = skinFrom, last = skinTo;
      if (first > last) continue;
      first = std::max(skinFrom, first - 2.0f * kStepPixels);
      last = std::min(skinTo, last + 2.0f * kStepPixels);
      std::vector<glm::vec2> points;
      const bool forward = row % 2 == 0;
      for (float x = first; x <= last; x += kStepPixels) points.push_back({forward ? x : last - (x - first), y});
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

// Whether the skin under this tool point shows the stencil (or ink over it): it differs from
// the skin as it was drawn before the design was chosen.
bool Autoplay::onStencil(const glm::vec2& point) const {
  const GameManager& gm = *GameManager::instance;
  const engine::GameObject* head = headOf(gm.Charcter.get());
  const auto* skin = head ? head->getComponent<engine::MeshRenderer>() : nullptr;
  const engine::Texture* now = skin && skin->material() ? skin->material()->mainTexture().get() : nullptr;
  if (!now || bareSize_ <= 0 || now->width() <= 0 || now->height() <= 0) return false;
  const std::optional<Seat> seat = seatAt(point);
  if (!seat) return false;
  const auto texel = [&](int size, float u) { return std::clamp(int(u * float(size)), 0, size - 1); };
  const glm::ivec4 drawnNow(now->getPixel(texel(now->width(), seat->uv.x), texel(now->height(), seat->uv.y)));
  const glm::ivec4 bare(
      bareSkin_[std::size_t(texel(bareSize_, seat->uv.y)) * std::size_t(bareSize_) + std::size_t(texel(bareSize_, seat->uv.x))]);
  const glm::ivec3 d = glm::abs(glm::ivec3(drawnNow) - glm::ivec3(bare));
  return d.x + d.y + d.z > kSkinDiffers;
}

// Lets go of the tool and drags the look panel until `piece` can be reached.
bool Autoplay::orbitToward(const Piece& piece, LevelRun& run) {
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
  const engine::GameObject& shape = *piece.go;
  const auto facing = [&] {
    glm::vec3 up = shape.transform().up(), toCamera = camera->transform().position() - shape.transform().position();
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
      if (i % 4 == 3 && facing() > kWellInView && reachPoint(piece)) {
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
    if (reached) {
      // The look drifts on a little after the finger leaves it: the bot waits for it to rest.
      std::array<std::uint32_t, 51> last = viewKey();
      int still = 0;
      waitFor(
          [&] {
            const std::array<std::uint32_t, 51> now = viewKey();
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= 3;
          },
          kRestWait);
      return true;
    }
    if (wrongWay) {
      direction = -direction;
      turnedBack = true;
    }
  }
  run.why = "the camera never turned to " + piece.go->name();
  return false;
}

// ---- what the bot sees ----

// Compares the customer with the required look: a lock the customer wears and the look does not
// is to go, one both wear stays; a mask goes where the look wears it; every lock takes colour.
void Autoplay::seePieces(int) {
  // A new level: nothing seen before holds (its objects may even live where old ones did).
  seats_ = SeatMemo{};
  outlines_.clear();
  outlineView_ = {};
  clearScale_ = 1.0f;
  targets_.clear();
  kept_.clear();
  masked_.clear();
  GameManager& gm = *GameManager::instance;
  const core::LevelType type = gm.levels[std::size_t(gm.levelIndex)].selectLevelType;
  maskLevel_ = type == core::LevelType::Masking;
  engine::GameObject* head = headOf(gm.Charcter.get());
  engine::GameObject* lookHead = headOf(gm.Currentplayer.get());
  if (!head) return;
  const std::vector<engine::GameObject*> mine = piecesOn(*head);
  switch (type) {
    case core::LevelType::HairCutting: {
      if (!lookHead) return;
      const std::vector<engine::GameObject*> look = piecesOn(*lookHead);
      for (engine::GameObject* p : mine) {
        if (!screenpoints::drawn(*p)) continue;
        const engine::GameObject* there = pieceAt(look, *lookHead, placeOnHead(*head, *p));
        if (!there) continue;  // not the customer's own: a nick's mark
        (worn(*there, gm.Currentplayer.get()) ? kept_ : targets_).push_back(Piece{p, p});
      }
      break;
    }
    case core::LevelType::Masking: {
      if (!lookHead) return;
      for (engine::GameObject* shape : piecesOn(*lookHead)) {
        if (!worn(*shape, gm.Currentplayer.get())) continue;
        if (engine::GameObject* mineThere = pieceAt(mine, *head, placeOnHead(*lookHead, *shape)))
          targets_.push_back(Piece{mineThere, shape});
      }
      masked_ = targets_;
      break;
    }
    case core::LevelType::Colour:
      for (engine::GameObject* p : mine)
        if (screenpoints::drawn(*p)) targets_.push_back(Piece{p, p});
      break;
    case core::LevelType::Tattoo: break;
  }
}

// Keeps the customer's skin as it is drawn now, before a stencil goes on it.
void Autoplay::noteBareSkin() {
  bareSkin_.clear();
  bareSize_ = 0;
  const GameManager* gm = GameManager::instance.get();
  const engine::GameObject* head = gm ? headOf(gm->Charcter.get()) : nullptr;
  const auto* skin = head ? head->getComponent<engine::MeshRenderer>() : nullptr;
  const engine::Texture* t = skin && skin->material() ? skin->material()->mainTexture().get() : nullptr;
  if (!t || t->width() <= 0 || t->width() != t->height()) return;
  bareSize_ = t->width();
  bareSkin_.assign(t->data(), t->data() + std::size_t(bareSize_) * std::size_t(bareSize_));
}

// Whether the piece shows the tool's work: a lock gone, a patch of mask showing, a lock in the
// chosen colour.
bool Autoplay::changed(const Piece& piece) const {
  const GameManager& gm = *GameManager::instance;
  switch (gm.levels[std::size_t(gm.levelIndex)].selectLevelType) {
    case core::LevelType::Masking: return screenpoints::drawn(*piece.go);
    case core::LevelType::Colour: {
      const auto* r = piece.go->getComponent<engine::MeshRenderer>();
      return !piece.go->activeInHierarchy() || (r && r->material() && r->material()->color() == wantedColour_);
    }
    default: return !piece.go->activeInHierarchy();
  }
}

// The screen outline of a piece as drawn: its own mesh, or for the mask the required look's
// patch set on the customer's head.
static void outlineOf(const engine::GameObject& go, const engine::GameObject& shape, const engine::Camera& camera,
                      std::vector<glm::vec3>& out) {
  out.clear();
  const auto* r = shape.getComponent<engine::MeshRenderer>();
  if (!r || !r->mesh) return;
  glm::mat4 toWorld = shape.transform().localToWorldMatrix();
  if (&go != &shape) {
    const engine::GameObject* lookHead = shape.parent() ? shape.parent()->parent() : nullptr;
    const engine::GameObject* head = go.parent() ? go.parent()->parent() : nullptr;
    if (!lookHead || !head) return;
    toWorld = head->transform().localToWorldMatrix() * glm::inverse(lookHead->transform().localToWorldMatrix()) * toWorld;
  }
  for (const glm::vec3& v : *r->mesh->vertices) {
    const glm::vec3 s = camera.worldToScreenPoint(glm::vec3(toWorld * glm::vec4(v, 1.0f)));
    if (s.z > 0.0f) out.push_back(s);
  }
}

// The middle of the piece as drawn.
glm::vec2 Autoplay::aimOf(const Piece& piece) const {
  const std::vector<glm::vec3>& points = outline(piece).points;
  glm::vec2 sum(0.0f);
  for (const glm::vec3& v : points) sum += glm::vec2(v) / float(points.size());
  return sum;
}

// Bits of the camera and the head that what the bot has seen holds for.
std::array<std::uint32_t, 51> Autoplay::viewKey() const {
  std::array<std::uint32_t, 51> view{};
  const GameManager& gm = *GameManager::instance;
  const MoverScript* mover = gm.moverScript.get();
  const engine::Camera* camera = mover && mover->gameCamera ? mover->gameCamera.get() : nullptr;
  const engine::GameObject* headObject = headOf(gm.Charcter.get());
  if (!camera || !headObject) return view;
  std::size_t at = 0;
  const auto add = [&](const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) view[at++] = std::bit_cast<std::uint32_t>(values[i]);
  };
  const glm::mat4 toCamera = camera->worldToCameraMatrix(), projection = camera->projectionMatrix();
  const glm::mat4 head = headObject->transform().localToWorldMatrix();
  add(&toCamera[0][0], 16);
  add(&projection[0][0], 16);
  add(&head[0][0], 16);
  const float size[2] = {float(camera->pixelWidth()), float(camera->pixelHeight())};
  add(size, 2);
  view[at] = mover->mask;
  return view;
}

// The piece's outline on screen for the view in force, worked out once per view.
const Autoplay::Outline& Autoplay::outline(const Piece& piece) const {
  const std::array<std::uint32_t, 51> view = viewKey();
  if (view != outlineView_) {
    outlineView_ = view;
    outlines_.clear();
  }
  auto [it, fresh] = outlines_.try_emplace(piece.shape);
  if (fresh)
    if (const engine::Camera* camera = engine::Camera::main()) {
      outlineOf(*piece.go, *piece.shape, *camera, it->second.points);
      for (const glm::vec3& v : it->second.points) {
        it->second.lo = glm::min(it->second.lo, glm::vec2(v));
        it->second.hi = glm::max(it->second.hi, glm::vec2(v));
      }
    }
  return it->second;
}

// The skin under a tool point, remembered for as long as the camera and the head stay as they are.
std::optional<Autoplay::Seat> Autoplay::seatAt(const glm::vec2& point) const {
  const GameManager& gm = *GameManager::instance;
  const MoverScript* mover = gm.moverScript.get();
  const engine::Camera* camera = mover && mover->gameCamera ? mover->gameCamera.get() : nullptr;
  if (!camera) return std::nullopt;

  const std::array<std::uint32_t, 51> view = viewKey();
  if (view != seats_.view) {
    seats_.view = view;
    seats_.seats.clear();
  }
  const std::uint64_t key = (std::uint64_t(std::bit_cast<std::uint32_t>(point.x)) << 32) | std::bit_cast<std::uint32_t>(point.y);
  if (const auto it = seats_.seats.find(key); it != seats_.seats.end()) return it->second;

  std::optional<Seat> seat;
  const engine::Ray ray = camera->screenPointToRay(point);
  if (const auto hit = game_.engine().physics().raycast(ray.origin, ray.direction, kRayLength, mover->mask, false))
    seat = Seat{hit->point, hit->normal, hit->textureCoord};
  seats_.seats.emplace(key, seat);
  return seat;
}

// Pixels kept between the working end and a lock that stays: about a fingertip, on any screen.
float Autoplay::keepClear() const {
  const engine::Camera* camera = engine::Camera::main();
  return clearScale_ * kKeepClearShare * float(camera ? camera->pixelHeight() : 720);
}

// Whether the working end may pass this point: the finger still on the screen, clear of every
// lock that stays and, for the mask, inside the mask the required look wears.
bool Autoplay::safe(const glm::vec2& point) const {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const glm::vec2 finger = point - endOffset_;
  const float w = float(camera->pixelWidth()), h = float(camera->pixelHeight());
  if (finger.x < 2.0f || finger.y < 2.0f || finger.x > w - 2.0f || finger.y > h - 2.0f) return false;
  if (maskLevel_) {
    // Paste goes on the face only where the required look wears the mask; off the face, on the
    // sides of the head and beyond it, the end may go anywhere.
    for (const Piece& p : masked_)
      if (over(point, p, kInMask)) return true;
    const std::optional<Seat> seat = seatAt(point);
    const engine::GameObject* head = headOf(GameManager::instance->Charcter.get());
    if (!seat || !head) return true;
    const glm::vec3 face = -head->transform().forward();
    return glm::dot(glm::normalize(seat->normal), face) < std::cos(glm::radians(kFaceAngle));
  }
  const float clear = keepClear();
  for (const Piece& p : kept_)
    if (!changed(p) && over(point, p, clear)) return false;
  return true;
}

// Whether the tool point lies within `within` pixels of the piece's outline where it shows:
// outline points hidden behind the skin in front of them do not count.
bool Autoplay::over(const glm::vec2& point, const Piece& piece, float within) const {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const Outline& shown = outline(piece);
  if (point.x < shown.lo.x - within || point.y < shown.lo.y - within || point.x > shown.hi.x + within ||
      point.y > shown.hi.y + within)
    return false;
  const bool patch = piece.go != piece.shape;  // the mask's sheet lies on the skin itself
  for (const glm::vec3& v : shown.points) {
    if (glm::length(glm::vec2(v) - point) > within) continue;
    if (patch) return true;
    const std::optional<Seat> seat = seatAt(glm::vec2(v));
    if (!seat || camera->worldToScreenPoint(seat->point).z >= v.z - kHidden) return true;
  }
  return false;
}

// A tool point from which the working end is over the piece where it shows and the way there is
// safe: the piece's middle first, then the rest of its outline.
std::optional<glm::vec2> Autoplay::reachPoint(const Piece& piece) const {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera || changed(piece)) return std::nullopt;
  const std::vector<glm::vec3>& points = outline(piece).points;
  if (points.empty()) return std::nullopt;
  const glm::vec2 middle = aimOf(piece);
  std::vector<glm::vec2> candidates{middle};
  for (std::size_t i = 0; i < points.size(); i += 3) candidates.push_back(glm::vec2(points[i]));
  // Where the piece shows over skin the end sits on the head right at it; past the head's outline
  // it is held at arm's length, so points over skin come first, each kind nearest the middle.
  std::sort(candidates.begin(), candidates.end(), [&](const glm::vec2& a, const glm::vec2& b) {
    const bool skinA = bool(seatAt(a)), skinB = bool(seatAt(b));
    if (skinA != skinB) return skinA;
    return glm::length(a - middle) < glm::length(b - middle);
  });
  for (const glm::vec2& c : candidates)
    if (over(c, piece, kOnPiece) && safe(c)) return c;
  return std::nullopt;
}

// Whether the working end may go straight from `from` to `to`.
bool Autoplay::straight(const glm::vec2& from, const glm::vec2& to) const {
  const int samples = std::max(1, int(std::ceil(glm::length(to - from) / 4.0f)));
  for (int i = 1; i <= samples; ++i)
    if (!safe(from + (to - from) * (float(i) / float(samples)))) return false;
  return true;
}

// A safe way for the tool point from `from` to `to`: straight when the line is safe, else over a
// grid of the screen; empty when there is none.
std::vector<glm::vec2> Autoplay::route(const glm::vec2& from, const glm::vec2& to) const {
  if (straight(from, to)) return {to};

  // A* over grid cells, each tried once it is reached.
  const engine::Camera* camera = engine::Camera::main();
  const int cols = int(float(camera->pixelWidth()) / kCell), rows = int(float(camera->pixelHeight()) / kCell);
  const auto cellOf = [&](const glm::vec2& p) {
    return glm::ivec2(std::clamp(int(p.x / kCell), 0, cols - 1), std::clamp(int(p.y / kCell), 0, rows - 1));
  };
  const auto centreOf = [&](const glm::ivec2& c) { return (glm::vec2(c) + 0.5f) * kCell; };
  const glm::ivec2 start = cellOf(from), goal = cellOf(to);
  if (start == goal) return {};  // the straight way is blocked within a single cell
  const auto key = [&](const glm::ivec2& c) { return c.y * cols + c.x; };
  std::unordered_map<int, char> open;     // cell: 1 free, 0 blocked
  std::unordered_map<int, float> cost;    // cell: best cost so far
  std::unordered_map<int, int> cameFrom;  // cell: the cell before it
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> frontier;
  const auto free = [&](const glm::ivec2& c) {
    auto [it, fresh] = open.try_emplace(key(c), 0);
    if (fresh) it->second = char(c == goal || safe(centreOf(c)));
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

// Moves the finger so the tool's working end follows the path, a few pixels a frame, aiming by
// where the end was drawn last; true as soon as `stop` holds.
bool Autoplay::moveTool(const std::vector<glm::vec2>& path, const Done& stop) {
  engine::Input& input = game_.engine().input();
  glm::vec2 at = toolPoint();
  for (const glm::vec2& next : path) {
    const int steps = std::max(1, int(std::ceil(glm::length(next - at) / kStepPixels)));
    const glm::vec2 from = at;
    for (int i = 1; i <= steps; ++i) {
      at = from + (next - from) * (float(i) / float(steps));
      const glm::vec2 finger = at - endOffset_;
      input.pointerMove(finger);
      if (!frames(1)) return false;
      if (const std::optional<glm::vec2> end = screenpoints::workingEnd()) endOffset_ = *end - finger;
      if (stop()) return true;
    }
  }
  return stop();
}

// A point of skin in view, safe and clear of every piece, nearest the middle of the head.
std::optional<glm::vec2> Autoplay::restingSpot() const {
  const GameManager& gm = *GameManager::instance;
  const engine::Camera* camera = engine::Camera::main();
  engine::GameObject* head = headOf(gm.Charcter.get());
  if (!camera || !head) return std::nullopt;
  const std::optional<screenpoints::Area> area = screenpoints::areaOf(*head, *camera);
  if (!area) return std::nullopt;
  const glm::vec2 middle(camera->worldToScreenPoint(head->transform().position()));
  const float clear = keepClear();
  std::optional<glm::vec2> best;
  for (float y = area->lo.y; y <= area->hi.y; y += 2.0f * kCell)
    for (float x = area->lo.x; x <= area->hi.x; x += 2.0f * kCell) {
      const glm::vec2 p(x, y);
      if (best && glm::length(p - middle) >= glm::length(*best - middle)) continue;
      if (!seatAt(p) || !safe(p)) continue;
      bool bare = true;
      for (const Piece& t : targets_) bare = bare && !over(p, t, clear);
      if (bare) best = p;
    }
  return best;
}

// Where the tool's working end is now, as drawn: the finger plus the end's offset seen last.
glm::vec2 Autoplay::toolPoint() const { return game_.engine().input().mousePosition() + endOffset_; }
