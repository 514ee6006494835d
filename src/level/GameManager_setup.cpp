// Level set-up: start-up, the timed set-up sequence, level configuration and the
// required-look view.
#include <string>

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "frontend/SoundManager.h"
#include "level/GameManager.h"
#include "level/SceneSwitches.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Template.h"
#include "platform/engine/UI.h"
#include "platform/services/CrashReporter.h"

using switches::holds;
using switches::show;
using switches::showAll;

namespace {


void showButton(const engine::Ref<engine::Button>& button, bool on) {
  if (button) button->gameObject().setActive(on);
}

void setRenderersEnabled(const std::vector<engine::Ref<engine::GameObject>>& objects, bool on) {
  for (const auto& o : objects)
    if (o)
      if (auto* r = o->getComponent<engine::MeshRenderer>()) r->setEnabled(on);
}

void setMaterial(const std::vector<engine::Ref<engine::GameObject>>& objects,
                 const std::shared_ptr<engine::Material>& material) {
  for (const auto& o : objects)
    if (o)
      if (auto* r = o->getComponent<engine::MeshRenderer>()) r->setMaterial(material);
}


}  // namespace

// Publishes the controller and begins the level's set-up.
void GameManager::start() {
  if (!instance) instance = this;
  if (AdsManager::instance) AdsManager::instance->ShowBanner();
  show(Skip_btn, true);
  startRoutine(ShopLoad());
  show(ObjectDraggerGO, false);
  engine::Prefs::instance().setInt(PrefKeys::FirstTime, 0);
}

// The set-up sequence: reads the level, places the decor, dresses the customer and shows
// what the customer wants.
engine::Routine GameManager::ShopLoad() {
  IsShopLoad = false;
  levelIndex = engine::Prefs::instance().getInt(PrefKeys::SelectedLevel);
  if (levelIndex < 0 || std::size_t(levelIndex) >= levels.size())
    engine::Log::error("GameManager: level " + std::to_string(levelIndex) + " is not in the catalogue of " +
                       std::to_string(levels.size()) + " levels; playing an empty level");
  show(LoadingScenedataIamge, true);
  co_await engine::waitForSeconds(2.0);

  if (ShopSpawn.build) {
    const engine::Transform* at = ShopSpawing ? &ShopSpawing->transform() : nullptr;
    ShopSpawnObject = engine::instantiate(ShopSpawn, at ? at->position() : glm::vec3(0.0f),
                                          at ? at->rotation() : glm::quat(1, 0, 0, 0), nullptr);
  }
  co_await engine::waitForSeconds(1.0);

  InitializeLevel();
  const LevelType type = level().selectLevelType;
  if (levelIndex == 0) {
    if (HairDemandImg && !HairDemandsSprite.empty()) HairDemandImg->sprite = HairDemandsSprite[0];
    show(RequiredLookButton, false);
    StartingCutScene();
    FillTattooChoicePictures();
  } else if (type == LevelType::Tattoo) {
    show(Charcter, false);
    if (HairDemandImg && !HairDemandsSprite.empty()) HairDemandImg->sprite = HairDemandsSprite[0];
    show(RequiredLookButton, false);
    FillTattooChoicePictures();
    show(CenterSelectionObject, true);
    show(gameCanvas, false);
    show(Tools, false);
    co_await engine::waitForSeconds(2.0);
    show(TattooSelectionPanel, true);
  } else if (type == LevelType::Colour) {
    show(Charcter, false);
    if (HairDemandImg && HairDemandsSprite.size() > 1) HairDemandImg->sprite = HairDemandsSprite[1];
    show(RequiredLookButton, false);
    show(CenterSelectionObject, true);
    show(gameCanvas, false);
    show(Tools, false);
    co_await engine::waitForSeconds(2.0);
    show(ColorSelection, true);
  } else {
    ShowRequiredLook1();
  }

  // The demand picture shows only on a level that has one: a blank card says nothing.
  if (HairDemandImg) HairDemandImg->gameObject().setActive(HairDemandImg->sprite != nullptr);
  IsShopLoad = true;
  show(LoadingScenedataIamge, false);
}

// Every tattoo choice button shows the level's objective picture for that choice.
void GameManager::FillTattooChoicePictures() {
  const auto& sprites = level().ObjectiveSpriteForOthers;
  for (std::size_t k = 0; k < ChooseTattooImg.size(); ++k)
    if (ChooseTattooImg[k] && k < sprites.size()) ChooseTattooImg[k]->sprite = sprites[k];
}

// Configures the customer, the tool bar and the texts for the current level.
void GameManager::InitializeLevel() {
  Level& lvl = level();
  if (LevelObjectiveImg) LevelObjectiveImg->sprite = lvl.ObjectiveSpriteForCutting_Mask;
  targetScore = lvl.requiredPercentage;
  if (requiredAccuracyText) requiredAccuracyText->text = std::to_string(targetScore);
  // A tattoo's target counts only once its tool is taken up, but the player sees it from the start.
  if (requiredAccuracyText && lvl.selectLevelType == LevelType::Tattoo)
    requiredAccuracyText->text = std::to_string(lvl.requiredTattoPercentage);
  UpdateCurrentAccuracyText();
  show(finishButton, false);
  if (BodyMatt) BodyMatt->setMainTexture(lvl.bodyTexture);

  auto toolButtons = [&](bool b0, bool b1, bool b2, bool b3, bool b4) {
    const bool on[core::ToolSlot::Count] = {b0, b1, b2, b3, b4};
    for (std::size_t s = 0; s < tools.size() && s < std::size_t(core::ToolSlot::Count); ++s)
      showButton(tools[s].toolButton, on[s]);
  };
  // Dividing by an empty list would make the score meaningless: the level data is checked
  // at load, and here the step is left at 0.
  auto hundredOver = [](std::size_t n) { return n ? 100.0f / float(n) : 0.0f; };

  switch (lvl.selectLevelType) {
    case LevelType::HairCutting:
    case LevelType::Masking: {
      scoreToIncrease = hundredOver(lvl.shouldBeDisabled.size());
      scoreToDecrease = hundredOver(lvl.shouldBeKeptEnabled.size());
      const bool cutting = lvl.selectLevelType == LevelType::HairCutting;
      if (cutting) {
        toolButtons(true, lvl.RazorNeed, false, false, false);
        if (lvl.hasShortBeard && lvl.hasShortHair) {
          show(longHeadHair, true), show(smallHeadHair, true), show(longBeardHair, true), show(smallBeardHair, true);
        } else if (lvl.hasShortBeard) {
          show(longBeardHair, true), show(smallBeardHair, true), show(longHeadHair, false), show(smallHeadHair, false);
        } else if (lvl.hasShortHair) {
          show(longHeadHair, true), show(smallHeadHair, true), show(longBeardHair, false), show(smallBeardHair, false);
        }
        show(faceMaskObject, false);
      } else {
        toolButtons(false, false, true, false, false);
        show(longBeardHair, false), show(smallBeardHair, false), show(longHeadHair, false), show(smallHeadHair, false);
        show(faceMaskObject, true);
        if (maskMaterial) maskMaterial->setColor(lvl.selectMaskColor);
      }
      show(ResetlookBtn, true);
      break;
    }
    case LevelType::Tattoo:
      toolButtons(false, false, false, false, false);
      show(longHeadHair, true), show(longBeardHair, false), show(smallBeardHair, false), show(smallHeadHair, false);
      show(faceMaskObject, false);
      showAll(lvl.shouldBeDisabled, false);
      show(RequiredLookButton, false);
      show(ResetlookBtn, false);
      break;
    case LevelType::Colour:
      engine::Prefs::instance().setInt(PrefKeys::ColourSelected, 0);
      engine::Prefs::instance().save();
      scoreToIncrease = hundredOver(lvl.ColouredHair.size());
      toolButtons(false, false, false, false, false);
      show(longHeadHair, true), show(longBeardHair, false), show(smallBeardHair, false), show(smallHeadHair, false);
      show(faceMaskObject, false);
      show(ResetlookBtn, true);
      break;
  }

  show(paintableShortHair, lvl.hasShortHair);
  show(paintableShortBeard, lvl.hasShortBeard);
  if (AdsManager::instance)
    AdsManager::instance->FirebaseLogEventInGame("LevelProgression", "LevelStarted",
                                                 "Level" + std::to_string(levelIndex));
}

// Shows the score as a whole percentage.
void GameManager::UpdateCurrentAccuracyText() {
  crumb("UpdateCurrentAccuracyText_1");
  if (currentAccuracyText) currentAccuracyText->text = std::to_string(int(currentScore)) + "%";
}

// Opens the required-look view with a separate model of the finished look.
void GameManager::ShowRequiredLook1() {
  AllToolsOff();
  show(gameCanvas, false);
  show(requiredLookObject, true);
  show(Charcter, false);
  if (!Currentplayer) {
    const int stored = engine::Prefs::instance().getInt(PrefKeys::SelectedLevel);
    if (stored >= 0 && std::size_t(stored) < requiredLooks.size()) {
      const engine::Transform* at = spawnPoint ? &spawnPoint->transform() : nullptr;
      Currentplayer = engine::instantiate(requiredLooks[std::size_t(stored)],
                                          at ? at->position() : glm::vec3(0.0f),
                                          at ? at->rotation() : glm::quat(1, 0, 0, 0), spawnPoint.get());
    } else {
      engine::Log::error("GameManager: no required-look model for level " + std::to_string(stored));
    }
  }
  show(Rotator, true);
  if (AdsManager::instance) AdsManager::instance->LoadApplovinInterstitial(false);
}

// Closes the required-look view: at once the first time, through an interstitial later.
void GameManager::StartGameAgain() {
  const int firstTime = engine::Prefs::instance().getInt(PrefKeys::FirstTime);
  if (firstTime == 0) {
    AdCall3();
    engine::Prefs::instance().setInt(PrefKeys::FirstTime, 1);
  } else if (firstTime == 1) {
    // Without an ad controller nobody would ever run the callback and the view would stay
    // shut over the game: close it as if the interstitial opportunity had passed.
    if (AdsManager::instance)
      AdsManager::instance->ShowInterstitialAfterBuffer([self = engine::Ref<GameManager>(this)] {
        if (self) self->AdCall3();
      }, 0.5f);
    else
      AdCall3();
  }
}

// The four switches that close the required-look view.
void GameManager::AdCall3() {
  show(gameCanvas, true);
  show(requiredLookObject, false);
  show(Charcter, true);
  show(Rotator, false);
}

// Previews the finished look on the customer in the chair.
void GameManager::ShowRequiredLook() {
  Level& lvl = level();
  show(loadingPanel, true);
  if (lvl.selectLevelType == LevelType::Masking)
    setRenderersEnabled(lvl.shouldBeDisabled, true);
  else
    showAll(lvl.shouldBeDisabled, false);
  setMaterial(lvl.ColouredHair, lvl.selectLevelType == LevelType::Colour ? lvl.RequiredColor : NormalMaterial);
  show(paintableShortHair, lvl.hasShortHair);
  show(paintableShortBeard, lvl.hasShortBeard);
  if (maskMaterial) maskMaterial->setColor(lvl.selectMaskColor);
  show(requiredLookObject, true);
  show(gameCanvas, false);
  show(loadingPanel, false);
}

// Restores the starting look after the preview and goes back to play.
void GameManager::StartLevel() {
  InitializeLevel();
  show(loadingPanel, true);
  Level& lvl = level();
  switch (lvl.selectLevelType) {
    case LevelType::HairCutting:
      showAll(lvl.shouldBeDisabled, true);
      show(paintableShortHair, lvl.hasShortHair);
      show(paintableShortBeard, lvl.hasShortBeard);
      break;
    case LevelType::Masking:
      setRenderersEnabled(lvl.shouldBeDisabled, false);
      show(paintableShortHair, false);
      show(paintableShortBeard, false);
      break;
    case LevelType::Colour: setMaterial(lvl.ColouredHair, NormalMaterial); break;
    case LevelType::Tattoo: break;
  }
  show(requiredLookObject, false);
  show(gameCanvas, true);
  show(loadingPanel, false);
  show(Charcter, true);
  show(Rotator, false);
  PlayTap();
}
