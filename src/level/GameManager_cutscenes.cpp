// Cut-scene signals, the first level's tutorial reveal and the tutorial video.
#include "core/PrefKeys.h"
#include "level/GameManager.h"
#include "level/SceneSwitches.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Texture.h"
#include "platform/engine/UI.h"
#include "platform/engine/VideoPlayer.h"

using switches::holds;
using switches::show;
using switches::showAll;


// The opening cut-scene begins: the play interface and the customer give way to it.
void GameManager::StartingCutScene() {
  show(gameCanvas, false);
  show(Tools, false);
  show(Charcter, false);
  show(StartCutScene, true);
}

// The opening cut-scene ends on the tattoo choice.
void GameManager::StartingCutSceneEnd() {
  show(gameCanvas, false);
  show(CenterSelectionObject, true);
  show(StartCutScene, false);
  if (gameCamera) gameCamera->gameObject().setActive(true);
  show(TattooSelectionPanel, true);
}

// The ending cut-scene takes the stage.
void GameManager::EndingCutSceneStart() {
  show(StartCutScene, false);
  show(gameCanvas, false);
  show(Tools, false);
  show(Charcter, false);
  if (gameCamera) gameCamera->gameObject().setActive(false);
}

// At a cut-scene's midpoint: entered through Next, the cut-scene camera goes.
void GameManager::halfCutScenEnd() {
  if (engine::Prefs::instance().getInt(PrefKeys::PlayCutScene) == 2) show(VCamera, false);
}

// The first level's tutorial: the panel and the video after 1.5 s, its held-back part 10 s later.
engine::Routine GameManager::wait() {
  co_await engine::waitForSeconds(1.5);
  show(TattooTutorial, true);
  InitializeVideo();
  if (tools.size() > std::size_t(core::ToolSlot::TattooTool) && tools[core::ToolSlot::TattooTool].toolButton)
    tools[core::ToolSlot::TattooTool].toolButton->gameObject().setActive(true);
  show(Tools, true);
  co_await engine::waitForSeconds(10.0);
  if (TattooTutorial && TattooTutorial->childCount() > 0 && TattooTutorial->child(0)->childCount() > 0)
    TattooTutorial->child(0)->child(0)->setActive(true);
}

// Loads the tutorial clip into a fresh render texture shown by the tutorial picture.
void GameManager::InitializeVideo() {
  engine::VideoPlayer* player = tutorialvideo.get();
  if (!player) return;
  player->clipName.clear();
  player->clipName = TutorialVideoClip;
  player->setTime(0.0);
  auto target = std::make_shared<engine::RenderTexture>(player->width(), player->height(), 0);
  player->targetTexture = target;
  if (TutorialRawImg) TutorialRawImg->renderTexture = target;
  player->play();
  player->prepare();
}

// The tutorial's close control.
void GameManager::TutorialComplete() {
  PlayTap();
  show(TattooTutorial, false);
}
