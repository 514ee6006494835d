// Level outcome, pause and rescue: completion with pay and unlock, failure, the ads around
// them, leaving the level, pausing, and the skip and look-reset rescues.
#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "core/Saturating.h"
#include "frontend/SoundManager.h"
#include "level/GameManager.h"
#include "level/SceneSwitches.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/PrefsGroup.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/UI.h"
#include "platform/packages/painting/ChangeCounterText.h"
#include "platform/services/CrashReporter.h"

using switches::holds;
using switches::show;
using switches::showAll;

namespace {


engine::Prefs& prefs() { return engine::Prefs::instance(); }

void setTimeScale(float scale) { engine::Engine::current().time().timeScale = scale; }

// A callback that runs `op` on the controller if it still lives when the ad is done.
std::function<void()> later(GameManager* gm, void (GameManager::*op)()) {
  return [self = engine::Ref<GameManager>(gm), op] {
    if (self) (self.get()->*op)();
  };
}

}  // namespace

// The level is done: unlock the next one, pay, and offer an interstitial after a while.
void GameManager::LevelCompleted() {
  crumb("LevelCompleted_1");
  {
    // The unlock and the pay reach the disk together or not at all.
    const engine::PrefsGroup together;
    const int selected = prefs().getInt(PrefKeys::SelectedLevel);
    if (selected == prefs().getInt(PrefKeys::UnlockedLevels)) {
      prefs().setInt(PrefKeys::UnlockedLevels, saturatingAdd(prefs().getInt(PrefKeys::UnlockedLevels), 1));
      prefs().save();
    }
    if (prefs().getInt(PrefKeys::UnlockedLevels) >= core::kLevelCount) {
      prefs().setInt(PrefKeys::UnlockedLevels, core::kLastLevel);
      prefs().save();
    }
    crumb("LevelCompleted_2");
    show(failPanel, false);
    show(completePanel, true);
    AmountAdd(500);
  }
  if (SoundManager::instance) SoundManager::instance->LevelComplete();
  if (AdsManager::instance) AdsManager::instance->ShowBanner();
  startRoutine(ShowAdForLevelComplete());
  crumb("LevelCompleted_3");
  if (AdsManager::instance)
    AdsManager::instance->FirebaseLogEventInGame("LevelProgression", "LevelCompleted",
                                                 "Level" + std::to_string(levelIndex));
}

// The level is lost: no pay, no unlock.
void GameManager::LevelFailed() {
  crumb("LevelFailed_1");
  setTimeScale(1.0f);
  show(failPanel, true);
  show(completePanel, false);
  if (SoundManager::instance) SoundManager::instance->LevelFailed();
  if (AdsManager::instance) AdsManager::instance->ShowBanner();
  crumb("LevelFailed_2");
  if (AdsManager::instance)
    startRoutine(ShowAdForLevelFailed());
  else
    show(loadingPanel, false);
  crumb("LevelFailed_3");
  if (AdsManager::instance)
    AdsManager::instance->FirebaseLogEventInGame("LevelProgression", "LevelFailed",
                                                 "Level" + std::to_string(levelIndex));
}

// Adds to the wallet and saves; the wallet stops at the largest amount and never goes below 0.
void GameManager::AmountAdd(int amountad) {
  prefs().setInt(PrefKeys::Cash, std::max(0, saturatingAdd(prefs().getInt(PrefKeys::Cash), amountad)));
  prefs().save();
}

engine::Routine GameManager::ShowAdForLevelComplete() {
  if (!AdsManager::instance) {
    show(loadingPanel, false);
    co_return;
  }
  show(loadingPanel, true);
  co_await engine::waitForSeconds(3.8);
  if (AdsManager::instance)
    AdsManager::instance->ShowInterstitialAfterBuffer(later(this, &GameManager::LoadingFalse), 0.5f);
  else
    LoadingFalse();
}

engine::Routine GameManager::ShowAdForLevelFailed() {
  show(loadingPanel, true);
  co_await engine::waitForSeconds(3.8);
  if (AdsManager::instance)
    AdsManager::instance->ShowInterstitialAfterBuffer(later(this, &GameManager::loadingFailedFalse), 0.5f);
  else
    loadingFailedFalse();
}

// The pause cover waits for an interstitial opportunity before the pause panel opens.
engine::Routine GameManager::ShowAdForPause() {
  show(PauseGO, true);
  co_await engine::waitForSecondsRealtime(1.5);
  // Without an ad controller nobody would run the callback: open the pause panel anyway.
  if (AdsManager::instance)
    AdsManager::instance->ShowInterstitialAfterBuffer(later(this, &GameManager::PausingOff), 0.5f);
  else
    PausingOff();
}

void GameManager::loadingFlse() { startRoutine(ShowAdForLevelFailed()); }

void GameManager::LoadingFalse() { show(loadingPanel, false); }

void GameManager::loadingFailedFalse() { show(loadingPanel, false); }

// Every way out of the level: time runs again and the decor goes at once.
void GameManager::LeaveLevel() {
  setTimeScale(1.0f);
  if (ShopSpawnObject) engine::GameObject::destroy(ShopSpawnObject.get(), true);
}

void GameManager::RestartLevel() {
  LeaveLevel();
  engine::SceneManager& scenes = engine::Engine::current().scenes();
  scenes.loadSceneAsync(scenes.activeSceneBuildIndex());
  PlayTap();
}

void GameManager::GotoMenu() {
  engine::SceneManager& scenes = engine::Engine::current().scenes();
  const int menu = scenes.activeSceneBuildIndex() - 1;
  // A build without the menu keeps the player in the salon rather than strand the level.
  if (!scenes.hasScene(menu)) {
    scenes.loadSceneAsync(menu);  // logs which scene is missing
    return;
  }
  LeaveLevel();
  scenes.loadSceneAsync(menu);
  PlayTap();
}

// On to the next level; after a trial of a locked level, back to the menu.
void GameManager::NextLevel() {
  if (prefs().getInt(PrefKeys::UnlockedLevels) < prefs().getInt(PrefKeys::SelectedLevel)) {
    prefs().setInt(PrefKeys::LevelPanel, 1);
    engine::SceneManager& scenes = engine::Engine::current().scenes();
    if (scenes.hasScene(1)) LeaveLevel();
    scenes.loadSceneAsync(1);
    return;
  }
  LeaveLevel();
  {
    // Never a stored level past the last: the step and its wrap are saved as one.
    const engine::PrefsGroup together;
    prefs().setInt(PrefKeys::LevelPanel, 0);
    prefs().setInt(PrefKeys::SelectedLevel, saturatingAdd(prefs().getInt(PrefKeys::SelectedLevel), 1));
    prefs().save();
    if (prefs().getInt(PrefKeys::SelectedLevel) >= core::kLevelCount) {
      prefs().setInt(PrefKeys::SelectedLevel, 0);
      prefs().save();
    }
  }
  RestartLevel();
  prefs().setInt(PrefKeys::PlayCutScene, 2);
  PlayTap();
}

// Freezes the game; the pause panel follows the interstitial opportunity.
void GameManager::LevelPause() {
  if (IsGameFinish) return;
  setTimeScale(0.0f);
  PlayTap();
  startRoutine(ShowAdForPause());
}

void GameManager::PausingOff() {
  show(PauseGO, false);
  show(pausePanel, true);
}

void GameManager::LevelResume() {
  setTimeScale(1.0f);
  show(pausePanel, false);
  PlayTap();
}

// Asks for a rewarded ad that skips the level; nothing happens without an ad controller.
void GameManager::WatchAdToSkipLevel() {
  setTimeScale(1.0f);
  PlayTap();
  if (AdsManager::instance) AdsManager::instance->FetchAndCheckRewardedAd(rewardRequest("skip_level", 0));
}

// The skip reward: the score becomes the target and the level finishes as a success.
void GameManager::SkipLevel() {
  crumb("skip_level_1");
  show(Skip_btn, false);
  const Level& lvl = level();
  if (lvl.selectLevelType == LevelType::Tattoo) {
    crumb("skip_level_2_if");
    currentScore = float(lvl.requiredTattoPercentage);
    if (CurrentTattoText) {
      CurrentTattoText->gameObject().setActive(true);
      CurrentTattoText->text = engine::reflect::formatNumber(currentScore);
      // The painted share no longer counts: its counter must not write over the skip's share,
      // which the result panel shows.
      if (auto* painted = CurrentTattoText->gameObject().getComponent<paint::ChangeCounterText>())
        painted->setEnabled(false);
    }
    if (currentAccuracyText) currentAccuracyText->gameObject().setActive(false);
  } else {
    crumb("skip_level_3_else");
    currentScore = float(lvl.requiredPercentage);
    if (CurrentTattoText) CurrentTattoText->gameObject().setActive(false);
    if (currentAccuracyText) currentAccuracyText->gameObject().setActive(true);
    UpdateCurrentAccuracyText();
  }
  show(pausePanel, false);
  ispauseRewred = true;
  crumb("skip_level_4");
  UpdateScore();
}

void GameManager::WatchAdToGetReset() {
  PlayTap();
  if (AdsManager::instance) AdsManager::instance->FetchAndCheckRewardedAd(rewardRequest("resetlook", 0));
}

RewardRequest GameManager::rewardRequest(const std::string& kind, int level) {
  const bool skip = kind == "skip_level";
  return RewardRequest{kind, level, [skip, kind](int) -> std::optional<std::string> {
                         GameManager* gm = instance.get();
                         if (!gm) {
                           engine::Log::error("AdsManager.GetReward: no level controller for \"" + kind +
                                              "\"; nothing granted");
                           return std::nullopt;
                         }
                         if (skip) {
                           gm->SkipLevel();
                           return std::string("YOU HAVE SKIP THIS LEVEL..!!");
                         }
                         gm->ResetLook();
                         return std::string("YOU HAVE RESET A LOOK..!!");
                       }};
}

// The look-reset reward: the customer's look and the score start over.
void GameManager::ResetLook() {
  const Level& lvl = level();
  switch (lvl.selectLevelType) {
    case LevelType::HairCutting:
      for (const auto& o : lvl.shouldBeDisabled) show(o, true);
      for (const auto& o : lvl.shouldBeKeptEnabled) show(o, true);
      break;
    case LevelType::Colour:
      for (const auto& piece : lvl.ColouredHair) {
        if (!piece) continue;
        if (auto* r = piece->getComponent<engine::MeshRenderer>()) r->setMaterial(NormalMaterial);
        if (auto* box = piece->getComponent<engine::BoxCollider>()) box->setEnabled(true);
      }
      break;
    case LevelType::Masking:
      for (const auto& patch : lvl.shouldBeDisabled) {
        if (!patch) continue;
        if (auto* r = patch->getComponent<engine::MeshRenderer>()) r->setEnabled(false);
        if (auto* box = patch->getComponent<engine::BoxCollider>()) box->setEnabled(true);
      }
      break;
    case LevelType::Tattoo: break;
  }
  currentScore = 0.0f;
  if (progress) progress->setValue(0.0f);
  UpdateCurrentAccuracyText();
}

void GameManager::HideNoAdPanel() {
  show(noAdPanel, false);
  PlayTap();
}
