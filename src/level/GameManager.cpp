/*
 * Gives the game manager access to its current level, the release of its published instance, its
 * button sound and its entry in the reflection registry. Both forms of level() turn levelIndex
 * into a reference and fall back to outOfRange_ when the index fits no entry, so a caller gets an
 * object in either case. The registration runs during static initialisation and ties strings to
 * the fields and operations of GameManager, after the level type names and the two records,
 * core::Level and core::Tool, have been registered.
 */
#include "level/GameManager.h"

#include "frontend/SoundManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/UI.h"
#include "platform/engine/VideoPlayer.h"
#include "platform/packages/painting/PaintSphere.h"
#include "platform/packages/painting/PaintableTexture.h"
#include "tools/MoverScript.h"

// Looks the level up from levelIndex on each call, so a change of the index takes effect at the
// next call without any other step. The result is a reference and not a copy: what a caller writes
// goes straight into the entry of levels. A caller that keeps the reference goes on using the old
// entry after levelIndex changes, and must not keep it across a change to the size of levels.
GameManager::Level& GameManager::level() {
  // The sign is tested before the cast, since a negative int turns into a huge value as
  // std::size_t. With three levels, indexes 0 to 2 pick an entry, while -1 and 3 drop through to
  // the fallback.
  if (levelIndex >= 0 && std::size_t(levelIndex) < levels.size()) return levels[std::size_t(levelIndex)];
  // Reached for a negative index, for one at or past the end, and for any index while levels is
  // empty. No error is logged, so a caller that must tell a real level from the fallback has to
  // check levelIndex itself. A value written through this reference stays in outOfRange_ and is
  // seen again at the next out-of-range call.
  return outOfRange_;
}

// The read-only form, chosen when the manager is reached through a const object, as inside const
// methods. It repeats the range test of the other form, and the two have to stay in step: if only
// one were changed, the same index could give a real level in one place and the fallback in
// another.
const GameManager::Level& GameManager::level() const {
  if (levelIndex >= 0 && std::size_t(levelIndex) < levels.size()) return levels[std::size_t(levelIndex)];
  return outOfRange_;
}

void GameManager::onDestroy() {
  // Only the published manager clears the reference. When another manager has already taken its
  // place, for instance because a new scene's object was set up before the old one was destroyed,
  // the comparison fails and the newer one stays published.
  if (instance == this) instance.reset();
}

// Plays the button-tap effect when a sound controller lives.
void GameManager::PlayTap() const {
  // Without a sound controller the tap is simply silent, so a scene can run on its own without
  // one.
  if (SoundManager::instance) SoundManager::instance->ButtonTap();
}

namespace {

// The steps are joined by &&, so they run in this order and a step that yields false keeps the
// later ones from running: GameManager is not registered unless the level type names and both
// records were. The four level type names are passed without values, so their order matters. Each
// string is separate from the member pointer beside it; renaming a member does not change the
// registered name, and odd spellings such as "LoadingScenedataIamge" are part of that name. The
// instance lambda reads GameManager::instance when it is called, not now, when no manager exists
// yet.
const bool registered =
    engine::reflect::enumeration<core::LevelType>({"HairCutting", "Masking", "Tattoo", "Colour"}) &&
    engine::reflect::record<core::Level>("GameManager.Level")
        .field("shouldBeKeptEnabled", &core::Level::shouldBeKeptEnabled)
        .field("shouldBeDisabled", &core::Level::shouldBeDisabled)
        .field("ColouredHair", &core::Level::ColouredHair)
        .field("BeforeTattoo", &core::Level::BeforeTattoo)
        .field("AfterTattoo", &core::Level::AfterTattoo)
        .field("ObjectiveSpriteForOthers", &core::Level::ObjectiveSpriteForOthers)
        .field("ObjectiveSpriteForCutting_Mask", &core::Level::ObjectiveSpriteForCutting_Mask)
        .field("paintableTexture", &core::Level::paintableTexture)
        .field("requiredPercentage", &core::Level::requiredPercentage)
        .field("requiredTattoPercentage", &core::Level::requiredTattoPercentage)
        .field("ColorCheck", &core::Level::ColorCheck)
        .field("RequiredTattoGO", &core::Level::RequiredTattoGO)
        .field("RequiredColor", &core::Level::RequiredColor)
        .field("hasShortHair", &core::Level::hasShortHair)
        .field("hasShortBeard", &core::Level::hasShortBeard)
        .field("selectLevelType", &core::Level::selectLevelType)
        .field("selectMaskColor", &core::Level::selectMaskColor)
        .field("bodyTexture", &core::Level::bodyTexture)
        .field("TattooToolPos", &core::Level::TattooToolPos)
        .field("TattooToolRotc", &core::Level::TattooToolRotc)
        .field("tattoorotationOffset", &core::Level::tattoorotationOffset)
        .field("tattoopositionOffset", &core::Level::tattoopositionOffset)
        .field("RazorNeed", &core::Level::RazorNeed)
        .done() &&
    engine::reflect::record<core::Tool>("GameManager.Tool")
        .field("toolObject", &core::Tool::toolObject)
        .field("toolButton", &core::Tool::toolButton)
        .field("rotationOffset", &core::Tool::rotationOffset)
        .field("positionOffset", &core::Tool::positionOffset)
        .field("PointOffset", &core::Tool::PointOffset)
        .field("distance", &core::Tool::distance)
        .done() &&
    engine::reflect::type<GameManager>("GameManager")
        .instance([] { return GameManager::instance.get(); })
        .field("levels", &GameManager::levels)
        .field("tools", &GameManager::tools)
        .field("Colours", &GameManager::Colours)
        .field("HairDemandsSprite", &GameManager::HairDemandsSprite)
        .field("CutSceneParticle", &GameManager::CutSceneParticle)
        .field("paintableShortHair", &GameManager::paintableShortHair)
        .field("paintableShortBeard", &GameManager::paintableShortBeard)
        .field("longHeadHair", &GameManager::longHeadHair)
        .field("smallHeadHair", &GameManager::smallHeadHair)
        .field("smallBeardHair", &GameManager::smallBeardHair)
        .field("longBeardHair", &GameManager::longBeardHair)
        .field("faceMaskObject", &GameManager::faceMaskObject)
        .field("Charcter", &GameManager::Charcter)
        .field("maskMaterial", &GameManager::maskMaterial)
        .field("NormalMaterial", &GameManager::NormalMaterial)
        .field("BodyMatt", &GameManager::BodyMatt)
        .field("maskAnimator", &GameManager::maskAnimator)
        .field("moverScript", &GameManager::moverScript)
        .field("ObjectDraggerGO", &GameManager::ObjectDraggerGO)
        .field("Tools", &GameManager::Tools)
        .field("TattooToolPaint", &GameManager::TattooToolPaint)
        .field("ToolStore", &GameManager::ToolStore)
        .field("gameCamera", &GameManager::gameCamera)
        .field("VCamera", &GameManager::VCamera)
        .field("FreeLookCamera", &GameManager::FreeLookCamera)
        .field("StartCutScene", &GameManager::StartCutScene)
        .field("EndingScene", &GameManager::EndingScene)
        .field("requiredLookObject", &GameManager::requiredLookObject)
        .field("spawnPoint", &GameManager::spawnPoint)
        .field("Rotator", &GameManager::Rotator)
        .field("Currentplayer", &GameManager::Currentplayer)
        .field("CenterSelectionObject", &GameManager::CenterSelectionObject)
        .field("ColorSelection", &GameManager::ColorSelection)
        .field("TattooSelectionPanel", &GameManager::TattooSelectionPanel)
        .field("ChooseTattooImg", &GameManager::ChooseTattooImg)
        .field("TattooTutorial", &GameManager::TattooTutorial)
        .field("tutorialvideo", &GameManager::tutorialvideo)
        .field("TutorialVideoClip", &GameManager::TutorialVideoClip)
        .field("TutorialRawImg", &GameManager::TutorialRawImg)
        .field("ShopSpawing", &GameManager::ShopSpawing)
        .field("ShopSpawnObject", &GameManager::ShopSpawnObject)
        .field("gameCanvas", &GameManager::gameCanvas)
        .field("loadingPanel", &GameManager::loadingPanel)
        .field("LoadingScenedataIamge", &GameManager::LoadingScenedataIamge)
        .field("noAdPanel", &GameManager::noAdPanel)
        .field("completePanel", &GameManager::completePanel)
        .field("failPanel", &GameManager::failPanel)
        .field("pausePanel", &GameManager::pausePanel)
        .field("PauseGO", &GameManager::PauseGO)
        .field("finishPanel", &GameManager::finishPanel)
        .field("finishButton", &GameManager::finishButton)
        .field("ResetlookBtn", &GameManager::ResetlookBtn)
        .field("RequiredLookButton", &GameManager::RequiredLookButton)
        .field("Skip_btn", &GameManager::Skip_btn)
        .field("requiredAccuracyText", &GameManager::requiredAccuracyText)
        .field("currentAccuracyText", &GameManager::currentAccuracyText)
        .field("requiredAccuracyFinishText", &GameManager::requiredAccuracyFinishText)
        .field("currentAccuracyFinishText", &GameManager::currentAccuracyFinishText)
        .field("CurrentTattoText", &GameManager::CurrentTattoText)
        .field("progress", &GameManager::progress)
        .field("LevelObjectiveImg", &GameManager::LevelObjectiveImg)
        .field("HairDemandImg", &GameManager::HairDemandImg)
        .field("LvlClr", &GameManager::LvlClr)
        .field("selectedTool", &GameManager::selectedTool)
        .field("levelIndex", &GameManager::levelIndex)
        .field("scoreToDecrease", &GameManager::scoreToDecrease)
        .field("scoreToIncrease", &GameManager::scoreToIncrease)
        .field("targetScore", &GameManager::targetScore)
        .field("currentScore", &GameManager::currentScore)
        .field("CurrentTatto", &GameManager::CurrentTatto)
        .field("toolSelected", &GameManager::toolSelected)
        .field("IsColour", &GameManager::IsColour)
        .field("IsShopLoad", &GameManager::IsShopLoad)
        .field("onetimerun", &GameManager::onetimerun)
        .field("storeColr", &GameManager::storeColr)
        .field("ispauseRewred", &GameManager::ispauseRewred)
        .field("IsGameFinish", &GameManager::IsGameFinish)
        .op("InitializeLevel", &GameManager::InitializeLevel)
        .op("ShowRequiredLook1", &GameManager::ShowRequiredLook1)
        .op("StartGameAgain", &GameManager::StartGameAgain)
        .op("AdCall3", &GameManager::AdCall3)
        .op("ShowRequiredLook", &GameManager::ShowRequiredLook)
        .op("StartLevel", &GameManager::StartLevel)
        .op("UpdateCurrentAccuracyText", &GameManager::UpdateCurrentAccuracyText)
        .op("UpdateScore", &GameManager::UpdateScore)
        .op("Finish", &GameManager::Finish)
        .op("PlayParticle", &GameManager::PlayParticle)
        .op("LevelCompleted", &GameManager::LevelCompleted)
        .op("LevelFailed", &GameManager::LevelFailed)
        .op("AmountAdd", &GameManager::AmountAdd)
        .op("loadingFlse", &GameManager::loadingFlse)
        .op("LoadingFalse", &GameManager::LoadingFalse)
        .op("loadingFailedFalse", &GameManager::loadingFailedFalse)
        .op("RestartLevel", &GameManager::RestartLevel)
        .op("NextLevel", &GameManager::NextLevel)
        .op("GotoMenu", &GameManager::GotoMenu)
        .op("LevelPause", &GameManager::LevelPause)
        .op("PausingOff", &GameManager::PausingOff)
        .op("LevelResume", &GameManager::LevelResume)
        .op("WatchAdToSkipLevel", &GameManager::WatchAdToSkipLevel)
        .op("SkipLevel", &GameManager::SkipLevel)
        .op("WatchAdToGetReset", &GameManager::WatchAdToGetReset)
        .op("ResetLook", &GameManager::ResetLook)
        .op("HideNoAdPanel", &GameManager::HideNoAdPanel)
        .op("SelectTool", &GameManager::SelectTool)
        .op("SelectTrimmer", &GameManager::SelectTrimmer)
        .op("SelectRazor", &GameManager::SelectRazor)
        .op("SelectMaskPaste", &GameManager::SelectMaskPaste)
        .op("SelectBrushTool", &GameManager::SelectBrushTool)
        .op("SelectTattooTool", &GameManager::SelectTattooTool)
        .op("SelectTattoo", &GameManager::SelectTattoo)
        .op("SelectColour", &GameManager::SelectColour)
        .op("AllToolsOff", &GameManager::AllToolsOff)
        .op("ColrReset", &GameManager::ColrReset)
        .op("StartingCutScene", &GameManager::StartingCutScene)
        .op("StartingCutSceneEnd", &GameManager::StartingCutSceneEnd)
        .op("EndingCutSceneStart", &GameManager::EndingCutSceneStart)
        .op("halfCutScenEnd", &GameManager::halfCutScenEnd)
        .op("InitializeVideo", &GameManager::InitializeVideo)
        .op("TutorialComplete", &GameManager::TutorialComplete)
        .done();

}  // namespace
