// A whole salon frame, headless: the level with the most pieces on the head, the trimmer held
// and moving on the head with its contact box live among every piece, the frame's logic, one
// physics step, and one paint stamp counted into the painted share. Goal: at most 0.2 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "content/Game.h"
#include "content/SalonScene.h"
#include "content/assets/HeadShape.h"
#include "content/assets/TattooDesigns.h"
#include "content/assets/Textures.h"
#include "core/PrefKeys.h"
#include "level/GameManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/packages/painting/ChangeCounter.h"
#include "platform/packages/painting/PaintSphere.h"
#include "platform/packages/painting/PaintableTexture.h"
#include "tools/MoverScript.h"
#include "tools/ToolCanvas.h"
#include "tools/ToolPainter.h"

namespace fs = std::filesystem;

namespace {

// Pieces a level puts on the head, over all its lists.
std::size_t piecesOf(const core::Level& lvl) {
  return lvl.shouldBeDisabled.size() + lvl.shouldBeKeptEnabled.size() + lvl.ColouredHair.size();
}

// Frames of one fixed step each, until `seconds` of game time have passed.
void runFor(engine::ManualClock& clock, engine::Engine& engine, double seconds) {
  for (double t = 0.0; t < seconds; t += engine::Time::kFixedDeltaTime) {
    clock.advance(engine::Time::kFixedDeltaTime);
    engine.frame();
  }
}

void BM_SalonFrame(benchmark::State& state) {
  engine::Log::setEcho(false);
  const fs::path data = fs::temp_directory_path() / ("salon-frame-bench-" + std::to_string(::getpid()));
  engine::ManualClock clock;
  GameOptions options;
  options.dataDir = data.string();
  options.fresh = true;
  Game game(clock, options);
  engine::Engine& engine = game.engine();
  // The splash brings the sound controller the salon's tools need.
  game.boot();
  runFor(clock, engine, 0.5);

  // Find the level with the most pieces, then play it.
  game.startScene(content::kSalonScene);
  runFor(clock, engine, 0.1);
  int largest = 0;
  for (std::size_t i = 0; i < GameManager::instance->levels.size(); ++i)
    if (piecesOf(GameManager::instance->levels[i]) > piecesOf(GameManager::instance->levels[std::size_t(largest)]))
      largest = int(i);
  game.startScene(content::kSalonScene);
  engine::Prefs::instance().setInt(PrefKeys::SelectedLevel, largest);
  runFor(clock, engine, 3.2);
  GameManager& gm = *GameManager::instance;
  if (gm.requiredLookObject && gm.requiredLookObject->activeSelf()) gm.StartGameAgain();
  gm.SelectTrimmer();
  runFor(clock, engine, 1.0);

  // The tool never starts, so no piece is lost while the frame is measured; every piece stays
  // in play for the contact box.
  MoverScript& mover = *gm.moverScript;
  mover.toolCanvasScript->timeToActivate = 1e9f;
  // A paint stamp each frame from the tool in hand, counted into the painted share.
  paint::PaintableTexture& skin = *gm.level().paintableTexture;
  skin.startFrom(assets::tattooBefore(0));
  skin.gameObject().getComponent<paint::ChangeCounter>()->setTarget(assets::tattooAfter(0));
  engine::GameObject* brush = engine::GameObject::create("BenchBrush", gm.ToolStore.get());
  auto* sphere = brush->addComponent<paint::PaintSphere>();
  sphere->setSourceTexture(assets::tattooAfter(0));
  auto* painter = brush->addComponent<ToolPainter>();
  painter->mover = &mover;
  painter->paintsphere = sphere;

  engine::Input& input = engine.input();
  // Round the rose's place on the left cheek, where its stamps count.
  const glm::vec3 rose = skin.transform().transformPoint(assets::headPosition(assets::tattooPlacement(0).centre));
  const glm::vec2 spot = glm::vec2(gm.gameCamera->worldToScreenPoint(rose)) - glm::vec2(mover.pointOffset);
  input.pointerDown(glm::vec2(gm.gameCamera->worldToScreenPoint(gm.ObjectDraggerGO->transform().position())));
  runFor(clock, engine, 0.02);
  input.pointerMove(spot);
  runFor(clock, engine, 0.5);
  if (!mover.isHolding || !mover.withinRange) state.SkipWithError("the tool is not held on the head");

  // Round and round, two pixels a frame: one stamp a frame.
  std::int64_t frame = 0;
  for (auto _ : state) {
    const float a = float(frame++) * 0.05f;
    input.pointerMove(spot + 40.0f * glm::vec2(std::cos(a), std::sin(a)));
    clock.advance(engine::Time::kFixedDeltaTime);
    engine.frame();
  }
  state.counters["pieces"] = double(piecesOf(gm.level()));
  state.counters["painted_percent"] = double(skin.gameObject().getComponent<paint::ChangeCounter>()->percentage());
  input.pointerUp();
  game.quit();
  fs::remove_all(data);
}

}  // namespace

BENCHMARK(BM_SalonFrame)->Unit(benchmark::kMicrosecond);
