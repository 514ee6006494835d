// Tool selection: picking a tool, the tattoo and colour choices, putting tools away and the
// colour reset.
#include "level/GameManager.h"
#include "level/SceneSwitches.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/UI.h"
#include "platform/packages/camerarig/CameraBrain.h"
#include "platform/packages/painting/ChangeCounter.h"
#include "platform/packages/painting/PaintSphere.h"
#include "platform/packages/painting/PaintableTexture.h"
#include "platform/services/CrashReporter.h"
#include "tools/MoverScript.h"
#include "tools/ToolCanvas.h"

using switches::holds;
using switches::show;
using switches::showAll;

namespace {


// Looks up a list entry by index and returns a pointer into the list's own storage, or null when
// the index is negative or past the end. With three tools, index 2 gives the last one and index 3
// gives null. The pointer holds only while the list is not resized.
template <class T>
const T* at(const std::vector<T>& list, int i) {
  return i >= 0 && std::size_t(i) < list.size() ? &list[std::size_t(i)] : nullptr;
}

}  // namespace

// Puts the tool of slot `index` in hand and hands its placement to the mover.
void GameManager::SelectTool(int index) {
  const Tool* tool = at(tools, index);
  // An unknown slot returns before anything is touched, so the tool already in hand stays
  // selected.
  if (!tool) {
    engine::Log::error("SelectTool: no tool in slot " + std::to_string(index));
    return;
  }
  selectedTool = index;
  // Every tool is hidden before the chosen one is shown, which leaves one tool visible whatever
  // was in hand before.
  for (const Tool& t : tools) show(t.toolObject, false);
  show(tool->toolObject, true);
  ToolStore = tool->toolObject;
  if (MoverScript* mover = moverScript.get()) {
    // The mover follows the new tool's own canvas script; a tool without one leaves null here
    // rather than the previous tool's script.
    mover->toolCanvasScript = ToolStore ? ToolStore->getComponent<ToolCanvas>() : nullptr;
    mover->distance = tool->distance;
    mover->pointOffset = tool->PointOffset;
  }
  toolSelected = true;
  // The tattoo tool takes its offset and rotation from the level, because the place to be tattooed
  // differs by level. Its distance and point offset still come from the slot, set above.
  if (index == core::ToolSlot::TattooTool) {
    const Level& lvl = level();
    if (ToolStore) {
      ToolStore->transform().setLocalPosition(lvl.TattooToolPos);
      ToolStore->transform().setLocalEulerAngles(lvl.TattooToolRotc);
    }
    if (moverScript) {
      moverScript->offset = lvl.tattoopositionOffset;
      moverScript->rotation = lvl.tattoorotationOffset;
    }
  } else if (moverScript) {
    moverScript->offset = tool->positionOffset;
    moverScript->rotation = tool->rotationOffset;
  }
  // The dragger comes on only after the mover has the new placement; AllToolsOff switches it off
  // again.
  show(ObjectDraggerGO, true);
  if (tool->toolButton)
    if (auto* clip = tool->toolButton->gameObject().getComponent<engine::Animation>()) clip->play();
}

// Lets every coloured piece take the brush again.
void GameManager::EnableColouredHairColliders() {
  for (const auto& piece : level().ColouredHair)
    if (piece)
      if (auto* box = piece->getComponent<engine::BoxCollider>()) box->setEnabled(true);
}

// The colliders are switched on even if the slot turns out to be missing, since SelectTool reports
// that only in the log.
void GameManager::SelectTrimmer() {
  SelectTool(core::ToolSlot::Trimmer);
  EnableColouredHairColliders();
}

void GameManager::SelectRazor() {
  SelectTool(core::ToolSlot::Razor);
  EnableColouredHairColliders();
  PlayTap();
}

void GameManager::SelectMaskPaste() {
  SelectTool(core::ToolSlot::MaskPaste);
  PlayTap();
}

void GameManager::SelectBrushTool() {
  SelectTool(core::ToolSlot::ColourBrush);
  EnableColouredHairColliders();
  PlayTap();
}

// Takes up the tattoo tool: from now on the painted share is the score.
void GameManager::SelectTattooTool() {
  // Hides the buttons of the slots below the tattoo tool, so its own button is left as it was.
  for (int s = 0; s < core::ToolSlot::TattooTool; ++s)
    if (const Tool* t = at(tools, s); t && t->toolButton) t->toolButton->gameObject().setActive(false);
  show(RequiredLookButton, false);
  if (gameCamera)
    if (auto* brain = gameCamera->gameObject().getComponent<rig::CameraBrain>()) brain->setEnabled(true);
  // The tattoo readout replaces the ordinary accuracy text, which UpdateCurrentAccuracyText goes
  // on filling while it is hidden.
  if (CurrentTattoText) CurrentTattoText->gameObject().setActive(true);
  if (currentAccuracyText) currentAccuracyText->gameObject().setActive(false);
  // InitializeLevel set the target to requiredPercentage and only displayed the tattoo figure;
  // here that figure becomes the real target.
  targetScore = level().requiredTattoPercentage;
  if (requiredAccuracyText) requiredAccuracyText->text = std::to_string(targetScore);
  show(level().RequiredTattoGO, true);
  SelectTool(core::ToolSlot::TattooTool);
  PlayTap();
}

// The player chose tattoo `tattoindex`: the skin, the brush and the counter take it.
void GameManager::SelectTattoo(int tattoindex) {
  PlayTap();
  Level& lvl = level();
  // The three lists run in parallel: entry 1 of each belongs to tattoo 1. The before and after
  // textures are both required, while a missing picture only leaves the objective image unchanged.
  const auto* after = at(lvl.AfterTattoo, tattoindex);
  const auto* before = at(lvl.BeforeTattoo, tattoindex);
  const auto* picture = at(lvl.ObjectiveSpriteForOthers, tattoindex);
  // Returning here leaves the selection panel open, so another tattoo can still be chosen.
  if (!after || !before) {
    engine::Log::error("SelectTattoo: level " + std::to_string(levelIndex) + " has no tattoo " +
                       std::to_string(tattoindex));
    return;
  }
  if (TattooToolPaint) TattooToolPaint->setSourceTexture(*after);
  if (LevelObjectiveImg && picture) LevelObjectiveImg->sprite = *picture;
  // The brush source and the counter's target are the same after texture, while the skin restarts
  // from the matching before texture. Changing one without the others would measure the painting
  // against a different picture.
  if (paint::PaintableTexture* skin = lvl.paintableTexture.get()) {
    skin->startFrom(*before);
    if (auto* counter = skin->gameObject().getComponent<paint::ChangeCounter>()) counter->setTarget(*after);
  }
  show(lvl.RequiredTattoGO, true);
  show(gameCanvas, true);
  show(loadingPanel, false);
  show(TattooSelectionPanel, false);
  show(StartCutScene, false);
  show(CenterSelectionObject, false);
  show(Charcter, true);
  // InitializeLevel switched off every tool button on a tattoo level and ShopLoad hid the tool
  // bar, so both are brought back here. Level 0 hands over to the wait routine instead.
  if (levelIndex != 0) {
    show(TattooTutorial, false);
    if (const Tool* t = at(tools, core::ToolSlot::TattooTool); t && t->toolButton)
      t->toolButton->gameObject().setActive(true);
    show(Tools, true);
  } else {
    startRoutine(wait());
  }
}

// The player chose colour `i`: it becomes the level's colour for the rest of the scene.
void GameManager::SelectColour(int i) {
  PlayTap();
  Level& lvl = level();
  // The colour is written into the level itself, where ShowRequiredLook reads it later. An index
  // outside the palette keeps the level's previous colour, and the choice panel still closes
  // below.
  if (const auto* colour = at(Colours, i))
    lvl.RequiredColor = *colour;
  else
    engine::Log::error("SelectColour: no colour " + std::to_string(i) + " in the palette");
  if (const auto* picture = at(lvl.ObjectiveSpriteForOthers, i); picture && LevelObjectiveImg)
    LevelObjectiveImg->sprite = *picture;
  // InitializeLevel leaves all tool buttons off on a colour level, so the brush becomes available
  // only once a colour is chosen.
  if (const Tool* t = at(tools, core::ToolSlot::ColourBrush); t && t->toolButton)
    t->toolButton->gameObject().setActive(true);
  show(CenterSelectionObject, false);
  show(ColorSelection, false);
  show(gameCanvas, true);
  show(loadingPanel, false);
  show(StartCutScene, false);
  show(Charcter, true);
  show(Tools, true);
}

// Puts every tool away; the last selected slot is remembered.
void GameManager::AllToolsOff() {
  crumb("AllToolsOff_1");
  for (const Tool& t : tools) show(t.toolObject, false);
  if (moverScript) {
    // Only the offset and rotation are cleared; the distance, point offset and tool canvas stay
    // until SelectTool overwrites them.
    moverScript->offset = glm::vec3(0.0f);
    moverScript->rotation = glm::vec3(0.0f);
  }
  toolSelected = false;
  crumb("AllToolsOff_2");
  show(ObjectDraggerGO, false);
}

// Undoes the colouring since the last reset: plain hair again, the score taken back.
void GameManager::ColrReset() {
  const Level& lvl = level();
  for (const auto& piece : lvl.ColouredHair) {
    if (!piece) continue;
    if (auto* r = piece->getComponent<engine::MeshRenderer>()) r->setMaterial(NormalMaterial);
    // An enabled collider lets the piece be coloured again after the reset.
    if (auto* box = piece->getComponent<engine::BoxCollider>()) box->setEnabled(true);
  }
  // storeColr is taken off the score when the level's ColorCheck equals LvlClr and added back
  // otherwise. With a score of 60 and 20 stored, the result is 40 in the first case and 80 in the
  // second.
  if (lvl.ColorCheck == LvlClr)
    currentScore -= storeColr;
  else
    currentScore += storeColr;
  // Emptying the store makes a second reset in a row leave the score unchanged.
  storeColr = 0.0f;
  UpdateCurrentAccuracyText();
}
