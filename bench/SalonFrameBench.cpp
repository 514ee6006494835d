// Whole salon frames, headless, as the player makes them on each level type: the level of
// that type with the most pieces, its tool held on the head with its gauge run out, and the
// finger gliding from piece to piece, so that every timed frame has the tool working, contact
// boxes among the pieces, pieces cut, masked or coloured and scored, the trimmer's particles,
// and on a tattoo level a paint stamp counted into the painted share. When the pieces are all
// done the level is set up afresh outside the timing. Reported: the mean frame, the share of
// frames in which the score moved, and the slowest frames (99th percentile and slowest).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "content/Game.h"
#include "content/SalonScene.h"
#include "content/assets/HeadShape.h"
#include "content/assets/TattooDesigns.h"
#include "core/PrefKeys.h"
#include "level/GameManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/packages/painting/ChangeCounter.h"
#include "platform/packages/painting/PaintableTexture.h"
#include "tools/MoverScript.h"
#include "tools/ToolCanvas.h"

namespace fs = std::filesystem;

namespace {

constexpr int kGlideFrames = 6;  // frames the finger takes from one piece to the next

// The pieces a level scores, by its type.
const std::vector<engine::Ref<engine::GameObject>>& scoredPieces(const core::Level& lvl) {
  return lvl.selectLevelType == core::LevelType::Colour ? lvl.ColouredHair : lvl.shouldBeDisabled;
}

// Frames of one fixed step each, until `seconds` of game time have passed.
void runFor(engine::ManualClock& clock, engine::Engine& engine, double seconds) {
  for (double t = 0.0; t < seconds; t += engine::Time::kFixedDeltaTime) {
    clock.advance(engine::Time::kFixedDeltaTime);
    engine.frame();
  }
}

// One salon level being played for the benchmark.
class Play {
public:
  Play(core::LevelType type) : type_(type) {
    engine::Log::setEcho(false);
    options_.dataDir = (fs::temp_directory_path() / ("salon-frame-bench-" + std::to_string(::getpid()))).string();
    options_.fresh = true;
    game_ = std::make_unique<Game>(clock_, options_);
    // The splash brings the sound controller the salon's tools need.
    game_->boot();
    runFor(clock_, engine(), 0.5);
    game_->startScene(content::kSalonScene);
    runFor(clock_, engine(), 0.1);
    const auto& levels = GameManager::instance->levels;
    // Level 0 opens with its cut-scene: the tattoo levels after it are played the same way.
    for (std::size_t i = 1; i < levels.size(); ++i)
      if (levels[i].selectLevelType == type &&
          (level_ < 0 || scoredPieces(levels[i]).size() > scoredPieces(levels[std::size_t(level_)]).size()))
        level_ = int(i);
  }
  ~Play() {
    engine().input().pointerUp();
    game_->quit();
    std::error_code ec;
    fs::remove_all(options_.dataDir, ec);
  }

  engine::Engine& engine() { return game_->engine(); }
  bool found() const { return level_ >= 0; }
  std::size_t pieces() const { return scoredPieces(GameManager::instance->level()).size(); }

  // Loads the level afresh, takes its tool onto the head and waits out the gauge; false when
  // the tool is not working on the head afterwards. Then plans the finger's glide.
  bool setUp() {
    engine::Input& input = engine().input();
    input.pointerUp();
    engine::Prefs::instance().setInt(PrefKeys::SelectedLevel, level_);
    game_->startScene(content::kSalonScene);
    runFor(clock_, engine(), 5.3);
    GameManager& gm = *GameManager::instance;
    switch (type_) {
      case core::LevelType::HairCutting: gm.StartGameAgain(); gm.SelectTrimmer(); break;
      case core::LevelType::Masking: gm.StartGameAgain(); gm.SelectMaskPaste(); break;
      case core::LevelType::Colour: gm.SelectColour(1); gm.SelectBrushTool(); break;
      case core::LevelType::Tattoo: gm.SelectTattoo(0); gm.SelectTattooTool(); break;
    }
    runFor(clock_, engine(), 1.0);
    const engine::Camera& camera = *gm.gameCamera;
    MoverScript& mover = *gm.moverScript;
    const glm::vec2 offset(mover.pointOffset);
    input.pointerDown(glm::vec2(camera.worldToScreenPoint(gm.ObjectDraggerGO->transform().position())));
    runFor(clock_, engine(), 0.02);
    // The gauge runs down where nothing scores: the bare cheek, or on a mask level (whose
    // patches cover the face) the hair.
    const paint::PaintableTexture& skin = *gm.level().paintableTexture;
    const glm::vec3 cheek = skin.transform().transformPoint(assets::headPosition(assets::tattooPlacement(0).centre));
    const glm::vec3 rest = type_ == core::LevelType::Masking  ? gm.longHeadHair->child(0)->transform().position()
                           : type_ == core::LevelType::Tattoo ? skin.transform().position()
                                                              : cheek;
    const glm::vec2 start = glm::vec2(camera.worldToScreenPoint(rest)) - offset;
    input.pointerMove(start);
    runFor(clock_, engine(), 1.2);

    // From piece to piece (round the cheek's tattoo on a tattoo level), a few frames apart.
    std::vector<glm::vec2> stops;
    if (type_ == core::LevelType::Tattoo) {
      // Back and forth across the skin in rows, where the camera sees it, as a player inks.
      const engine::GameObject& go = skin.gameObject();
      const auto* mesh = go.getComponent<engine::MeshRenderer>();
      glm::vec2 lo(1e9f), hi(-1e9f);
      for (int i = 0; i < 8 && mesh && mesh->mesh; ++i) {
        const glm::vec3 a = mesh->mesh->boundsMin(), b = mesh->mesh->boundsMax();
        const glm::vec3 corner = go.transform().transformPoint(glm::vec3(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z));
        lo = glm::min(lo, glm::vec2(camera.worldToScreenPoint(corner)));
        hi = glm::max(hi, glm::vec2(camera.worldToScreenPoint(corner)));
      }
      for (float y = lo.y; y <= hi.y; y += 24.0f)
        for (float x = lo.x; x <= hi.x; x += 24.0f) {
          const engine::Ray ray = camera.screenPointToRay(glm::vec2(x, y));
          const auto hit = engine().physics().raycast(ray.origin, ray.direction, 1000.0f, 1u << go.layer(), false);
          if (hit && hit->collider && &hit->collider->gameObject() == &go) stops.push_back(glm::vec2(x, y) - offset);
        }
    } else {
      for (const auto& piece : scoredPieces(gm.level()))
        if (piece) stops.push_back(glm::vec2(camera.worldToScreenPoint(piece->transform().position())) - offset);
    }
    path_.clear();
    glm::vec2 from = start;
    for (const glm::vec2& to : stops) {
      for (int i = 1; i <= kGlideFrames; ++i) path_.push_back(from + (to - from) * (float(i) / float(kGlideFrames)));
      from = to;
    }
    next_ = 0;
    return mover.isHolding && mover.toolCanvasScript && mover.toolCanvasScript->toolStarted && !path_.empty();
  }

  // True while the glide has frames left.
  bool more() const { return next_ < path_.size(); }
  // One frame with the finger at the glide's next point; true when the score moved in it.
  bool frame() {
    const GameManager& gm = *GameManager::instance;
    const paint::ChangeCounter* counter = gm.level().paintableTexture->gameObject().getComponent<paint::ChangeCounter>();
    const float before = gm.currentScore;
    const int paintedBefore = counter ? counter->matchingPixels() : 0;
    engine().input().pointerMove(path_[next_++]);
    clock_.advance(engine::Time::kFixedDeltaTime);
    engine().frame();
    return GameManager::instance.get() == &gm &&
           (gm.currentScore != before || (counter && counter->matchingPixels() != paintedBefore));
  }

private:
  core::LevelType type_;                   // what the player does
  engine::ManualClock clock_;              // simulated real time
  GameOptions options_;                    // a fresh data folder of this benchmark's own
  std::unique_ptr<Game> game_;             // the game
  int level_ = -1;                         // the level played
  std::vector<glm::vec2> path_;            // finger points, one a frame
  std::size_t next_ = 0;                   // next point of the path
};

void BM_SalonFrame(benchmark::State& state) {
  const auto type = core::LevelType(state.range(0));
  Play play(type);
  if (!play.found()) {
    state.SkipWithError("no level of this type");
    return;
  }
  if (!play.setUp()) {
    state.SkipWithError("the tool is not working on the head");
    return;
  }
  std::vector<double> frames;  // each timed frame, microseconds
  frames.reserve(std::size_t(1) << 20);
  double scoring = 0.0;
  for (auto _ : state) {
    if (!play.more()) {
      state.PauseTiming();
      play.setUp();
      state.ResumeTiming();
    }
    const auto began = std::chrono::steady_clock::now();
    scoring += play.frame() ? 1.0 : 0.0;
    if (frames.size() < frames.capacity())
      frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count());
  }
  std::sort(frames.begin(), frames.end());
  if (type != core::LevelType::Tattoo) state.counters["pieces"] = double(play.pieces());
  state.counters["scoring_share"] = scoring / double(state.iterations());
  // The slowest frames: the 99th percentile, and the very slowest (other work on the machine
  // can lengthen any single frame).
  state.counters["p99_us"] = frames.empty() ? 0.0 : frames[frames.size() * 99 / 100];
  state.counters["worst_us"] = frames.empty() ? 0.0 : frames.back();
}

}  // namespace

BENCHMARK(BM_SalonFrame)
    ->ArgName("type")
    ->Arg(int(core::LevelType::HairCutting))
    ->Arg(int(core::LevelType::Masking))
    ->Arg(int(core::LevelType::Colour))
    ->Arg(int(core::LevelType::Tattoo))
    ->Unit(benchmark::kMicrosecond);
