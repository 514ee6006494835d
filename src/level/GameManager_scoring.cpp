// Progress scoring and the finish: every scored piece moves the score, the Finish button
// shows at the target, masks finish by themselves, and finishing decides the outcome.
#include <algorithm>

#include "ads/AdsManager.h"
#include "frontend/SoundManager.h"
#include "level/GameManager.h"
#include "level/SceneSwitches.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/UI.h"
#include "platform/packages/painting/ChangeCounter.h"
#include "platform/packages/painting/ChangeCounterText.h"
#include "platform/services/CrashReporter.h"

using switches::holds;
using switches::show;
using switches::showAll;

namespace {



// The painted share the change-counter text on the tattoo text reports, in percent.
float paintedShare(const engine::Text* text) {
  if (!text) return 0.0f;
  if (auto* shown = text->gameObject().getComponent<paint::ChangeCounterText>())
    if (shown->counter) return shown->counter->percentage();
  return 0.0f;
}

}  // namespace

// A tool has just cut, masked or coloured `go`: the first list that holds it scores it.
void GameManager::ObjectFound(engine::GameObject* go) {
  const Level& lvl = level();
  if (holds(lvl.shouldBeDisabled, go)) {
    currentScore += scoreToIncrease;
  } else if (holds(lvl.shouldBeKeptEnabled, go) && !IsColour) {
    currentScore -= scoreToDecrease;
  } else if (holds(lvl.ColouredHair, go)) {
    storeColr += scoreToIncrease;
    currentScore += scoreToIncrease;
  }
  UpdateCurrentAccuracyText();
  UpdateScore();
}

// Reads the score against the target: offers Finish, or finishes a mask level by itself.
void GameManager::UpdateScore() {
  crumb("UpdateScore_1");
  Level& lvl = level();
  if (lvl.selectLevelType == LevelType::Tattoo) {
    crumb("UpdateScore_2");
    if (ispauseRewred) {
      crumb("UpdateScore_3");
      CurrentTatto = float(lvl.requiredTattoPercentage);
      Finish();
    } else {
      crumb("UpdateScore_4");
      CurrentTatto = paintedShare(CurrentTattoText.get());
      currentScore = CurrentTatto;
      if (CurrentTatto >= float(lvl.requiredTattoPercentage)) {
        crumb("UpdateScore_5");
        show(ResetlookBtn, false);
        show(finishButton, true);
        if (AdsManager::instance) AdsManager::instance->LoadApplovinInterstitial(false);
      }
    }
  } else if (IsShopLoad && int(currentScore) >= targetScore) {
    crumb("UpdateScore_6");
    if (lvl.selectLevelType != LevelType::Masking) {
      crumb("UpdateScore_7");
      if (ispauseRewred) {
        crumb("UpdateScore_8");
        Finish();
      } else {
        crumb("UpdateScore_9");
        show(ResetlookBtn, false);
        show(finishButton, true);
        if (AdsManager::instance) AdsManager::instance->LoadApplovinInterstitial(false);
      }
    } else if (!onetimerun) {
      crumb("UpdateScore_10");
      onetimerun = true;
      for (const auto& patch : lvl.shouldBeDisabled)
        if (patch)
          if (auto* r = patch->getComponent<engine::MeshRenderer>()) r->setEnabled(true);
      startRoutine(MaskFinish());
    }
  }
  crumb("UpdateScore_11");
  if (progress) progress->setValue(currentScore);
  crumb("UpdateScore_12");
}

// The finished mask sets, then the level finishes.
engine::Routine GameManager::MaskFinish() {
  crumb("Mask_Finish_1");
  if (finishPanel && finishPanel->activeInHierarchy()) co_return;
  if (maskAnimator) maskAnimator->setTrigger("Animate");
  crumb("Mask_Finish_2");
  co_await engine::waitForSeconds(2.0);
  crumb("Mask_Finish_3");
  Finish();
}

// The player finishes (once): tools away, then the finish sequence.
void GameManager::Finish() {
  if (IsGameFinish) return;
  crumb("FinishLevel_1");
  if (!ispauseRewred) engine::Engine::current().time().timeScale = 1.0f;
  show(Skip_btn, false);
  IsGameFinish = true;
  show(RequiredLookButton, false);
  show(ResetlookBtn, false);
  show(finishButton, false);
  AllToolsOff();
  startRoutine(delayTransition());
}

namespace {

// A shown share as the result panel prints it: with its percent sign.
std::string inPercent(const std::string& shown) {
  return shown.empty() || shown.back() == '%' ? shown : shown + "%";
}

}  // namespace

// Plays screen transition `which` of the level's two profiles.
void GameManager::PlayTransition(std::size_t which) {
  if (which < Transition.size()) transition::ScreenTransition::start(Transition[which]);
}

// The two transitions, two seconds apart, then the result panel.
engine::Routine GameManager::TransitionsToResult() {
  PlayTransition(0);
  co_await engine::waitForSeconds(2.0);
  PlayTransition(1);
  co_await engine::waitForSeconds(0.2);
  show(finishPanel, true);
}

// Decides the outcome: a tattoo always succeeds, others succeed at the target, else fail.
engine::Routine GameManager::delayTransition() {
  crumb("delayTransition_1");
  UpdateCurrentAccuracyText();
  show(StartCutScene, false);
  show(gameCanvas, true);
  show(Tools, false);
  show(Charcter, true);
  if (gameCamera) gameCamera->gameObject().setActive(true);
  if (currentAccuracyFinishText && currentAccuracyText) currentAccuracyFinishText->text = currentAccuracyText->text;
  // The result's goal is the level's target on every kind of level, in percent as the score is.
  if (requiredAccuracyFinishText && requiredAccuracyText)
    requiredAccuracyFinishText->text = inPercent(requiredAccuracyText->text);
  crumb("delayTransition_2");
  if (level().selectLevelType == LevelType::Tattoo) {
    crumb("delayTransition_3");
    co_await TransitionsToResult();
    // The painted share is the player's score; the goal stays the target.
    if (CurrentTattoText && currentAccuracyFinishText) currentAccuracyFinishText->text = inPercent(CurrentTattoText->text);
    LevelCompleted();
  } else if (int(currentScore) >= targetScore) {
    crumb("delayTransition_3 (1)");
    startRoutine(delay());
  } else if (ispauseRewred) {
    crumb("delayTransition_4");
  } else {
    crumb("delayTransition_5");
    co_await TransitionsToResult();
    crumb("delayTransition_6");
    LevelFailed();
  }
}

// The ending of a successful level: the final look, the ending cut-scene, the result.
engine::Routine GameManager::delay() {
  Level& lvl = level();
  if (lvl.selectLevelType == LevelType::HairCutting) {
    for (const auto& o : lvl.shouldBeDisabled) show(o, false);
    for (const auto& o : lvl.shouldBeKeptEnabled) show(o, true);
  } else if (lvl.selectLevelType == LevelType::Colour) {
    for (const auto& piece : lvl.ColouredHair) {
      if (!piece) continue;
      if (auto* r = piece->getComponent<engine::MeshRenderer>()) r->setMaterial(lvl.RequiredColor);
      if (auto* box = piece->getComponent<engine::BoxCollider>()) box->setEnabled(false);
    }
  }
  show(FreeLookCamera, false);
  show(EndingScene, true);
  co_await engine::waitForSeconds(1.3);
  for (int i = 0; i < 2 && EndingScene && i < EndingScene->childCount(); ++i)
    if (auto* ps = EndingScene->child(i)->getComponent<engine::ParticleSystem>()) ps->play();
  co_await engine::waitForSeconds(1.0);
  co_await TransitionsToResult();
  LevelCompleted();
}

// The cut-scene burst: every cut-scene particle system, then its sound.
void GameManager::PlayParticle() {
  for (const auto& ps : CutSceneParticle)
    if (ps) ps->play();
  if (SoundManager::instance) SoundManager::instance->CutScenSoundPlay();
}
