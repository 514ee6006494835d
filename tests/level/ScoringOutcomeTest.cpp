#include <gmock/gmock.h>

#include <climits>
#include <filesystem>

#include "../TempFolder.h"
#include "SalonFixture.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/UI.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/packages/transitions/ScreenTransition.h"
#include "platform/services/CrashReporter.h"

using engine::GameObject;

namespace {
constexpr int kCut = 1;      // HairCutting: 10 pieces to cut, 8 kept, target 80
constexpr int kMask = 2;     // Masking: 10 patches, 2 kept, target 90
constexpr int kColour = 3;   // Colour: 10 pieces, target 80
constexpr int kTattoo = 4;   // Tattoo, target 65
// Waited out after a successful haircut or mask; failed levels and the tattoo show their result
// within 2.3 seconds.
constexpr double kEnding = 4.6;  // the ending sequence, seconds
}  // namespace

TEST_F(SalonTest, PiecesScoreUntilFinishShowsAndSixPiecesNeverMakeAHundred) {
  GameManager& gm = load(kCut);
  auto& lvl = gm.level();
  // Six pieces for a hundred: 100/6 added six times stays just under 100.
  lvl.shouldBeDisabled.resize(6);
  lvl.requiredPercentage = 100;
  // Run again because the share of one piece follows from the list length: 100 / 6 is about 16.67,
  // not the authored level's 10.
  gm.InitializeLevel();
  for (const auto& piece : lvl.shouldBeDisabled) gm.ObjectFound(piece.get());
  // The text rounds down, so a sum a hair below 100 reads 99, and the target of 100 counts as
  // missed.
  EXPECT_EQ(gm.currentAccuracyText->text, "99%");
  EXPECT_FALSE(on(gm.finishButton));
  EXPECT_FLOAT_EQ(gm.progress->value(), gm.currentScore);
}

TEST_F(SalonTest, TenPiecesReachTheTargetAndAKeptPieceAfterwardsFailsTheFinish) {
  GameManager& gm = load(kCut);
  auto& lvl = gm.level();
  for (int i = 0; i < 8; ++i) gm.ObjectFound(lvl.shouldBeDisabled[std::size_t(i)].get());
  EXPECT_TRUE(on(gm.finishButton));
  EXPECT_FALSE(on(gm.ResetlookBtn));
  // A kept piece costs 100 / 8 = 12.5, leaving 67.5, which the text cuts to 67.
  gm.ObjectFound(lvl.shouldBeKeptEnabled[0].get());  // 80 - 12.5
  EXPECT_EQ(gm.currentAccuracyText->text, "67%");
  EXPECT_TRUE(on(gm.finishButton));  // once shown it stays
  gm.ObjectFound(nullptr);           // in no list: nothing changes
  EXPECT_EQ(gm.currentAccuracyText->text, "67%");
  // The score is judged again at the press, so 67.5 against 80 fails although the button was
  // earned earlier.
  gm.Finish();
  gm.Finish();  // a second press runs nothing
  runFor(2.3);
  EXPECT_TRUE(on(gm.failPanel));
  EXPECT_FALSE(on(gm.completePanel));
  EXPECT_EQ(pref(PrefKeys::Cash), 0);
  EXPECT_EQ(pref(PrefKeys::UnlockedLevels), 0);
  EXPECT_FALSE(on(gm.EndingScene));
}

TEST_F(SalonTest, SuccessfulHaircutPlaysTheEndingPaysAndUnlocks) {
  GameManager& gm = load(kCut);
  // Completion raises the unlocked level only when the level played is the highest unlocked, so
  // the two are made equal first.
  engine::Prefs::instance().setInt(PrefKeys::UnlockedLevels, kCut);
  auto& lvl = gm.level();
  for (int i = 0; i < 8; ++i) gm.ObjectFound(lvl.shouldBeDisabled[std::size_t(i)].get());
  gm.Finish();
  EXPECT_TRUE(gm.IsGameFinish);
  EXPECT_FALSE(gm.toolSelected);
  step();
  EXPECT_TRUE(on(gm.EndingScene));
  EXPECT_FALSE(on(gm.FreeLookCamera));
  for (const auto& piece : lvl.shouldBeDisabled) EXPECT_FALSE(piece->activeSelf());
  runFor(kEnding);
  EXPECT_TRUE(on(gm.completePanel));
  EXPECT_TRUE(on(gm.finishPanel));
  EXPECT_EQ(gm.currentAccuracyFinishText->text, "80%");
  EXPECT_EQ(pref(PrefKeys::Cash), 500);
  EXPECT_EQ(pref(PrefKeys::UnlockedLevels), kCut + 1);
  // Pausing once the finish has run does nothing.
  gm.LevelPause();
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
}

// The strongest screen transition cover now, 0 when none runs.
float coverNow(engine::Engine& engine) {
  float most = 0.0f;
  for (const auto& root : engine.roots())
    if (const auto* t = root->getComponent<transition::ScreenTransition>(); t && t->isActiveAndEnabled())
      most = std::max(most, t->coverage());
  return most;
}

TEST_F(SalonTest, TheEndingKeepsTheConfettiSmallAndTheResultShowsUncovered) {
  for (const bool success : {true, false}) {
    SCOPED_TRACE(success ? "complete" : "fail");
    GameManager& gm = load(kCut);
    for (int i = 0; i < (success ? 8 : 2); ++i) gm.ObjectFound(gm.level().shouldBeDisabled[std::size_t(i)].get());
    gm.Finish();
    // Frame by frame to the result: no confetti paper drawn bigger than a twentieth of the
    // screen's height (one thrown past the ending camera's lens fills a third of it).
    float largest = 0.0f;
    std::size_t seen = 0;
    // The frame limit ends the loop if the result never shows; the assertion after it then fails
    // instead of the test hanging.
    for (int frame = 0; frame < 600 && !on(gm.finishPanel); ++frame) {
      step();
      engine::GameObject* lens = gm.EndingScene->findChild("EndingCamera");
      const engine::Camera* cam = lens ? lens->getComponent<engine::Camera>() : nullptr;
      if (!cam || !cam->isActiveAndEnabled()) continue;
      for (const auto& ps : gm.CutSceneParticle) {
        if (!ps || !ps->isActiveAndEnabled()) continue;
        for (const auto& p : ps->particles()) {
          const glm::vec3 at = cam->worldToScreenPoint(p.position);
          // A point at or behind the near plane is not drawn and its projected position means
          // nothing, so it must not enter the maximum.
          if (at.z <= cam->nearClipPlane) continue;
          // Size on screen is the pixel distance from the paper's centre to a point one startSize
          // along the camera's up, divided by the picture height.
          const glm::vec3 top = cam->worldToScreenPoint(p.position + cam->transform().up() * ps->startSize);
          largest = std::max(largest, glm::distance(glm::vec2(at), glm::vec2(top)) / float(cam->pixelHeight()));
          ++seen;
        }
      }
    }
    ASSERT_TRUE(on(gm.finishPanel));
    // Also gives the size check its meaning: with no particle seen, largest stays 0 and would
    // pass.
    EXPECT_EQ(seen > 0, success);  // confetti only for a success
    EXPECT_LT(largest, 0.05f);
    // The result's buttons take presses as soon as it shows: nothing covers them by then.
    EXPECT_EQ(coverNow(engine), 0.0f);
    EXPECT_TRUE(on(success ? gm.completePanel : gm.failPanel));
    // The score card sits below the play screen's top bar where that still shows.
    const GameObject* bar = gm.gameCanvas->findChild("TopBar");
    const float cardTop = gm.finishPanel->findChild("ResultCard")->getComponent<engine::Image>()->screenRect().max.y;
    if (bar->activeInHierarchy()) {
      EXPECT_LE(cardTop, bar->getComponent<engine::Image>()->screenRect().min.y);
    }
    EXPECT_EQ(bar->activeInHierarchy(), !success);
  }
}

TEST_F(SalonTest, ColourBrushOnAKeptPieceCountsAsColouringAndTheResetTakesItBack) {
  GameManager& gm = load(kColour);
  auto& lvl = gm.level();
  // The piece is now in both lists; colour mode decides, so it adds 10 instead of costing a kept
  // piece's share.
  lvl.shouldBeKeptEnabled.push_back(lvl.ColouredHair[0]);
  gm.IsColour = true;
  gm.ObjectFound(lvl.ColouredHair[0].get());
  EXPECT_FLOAT_EQ(gm.currentScore, 10.0f);
  EXPECT_FLOAT_EQ(gm.storeColr, 10.0f);
  gm.ObjectFound(lvl.ColouredHair[1].get());
  gm.ColrReset();  // ColorCheck equals LvlClr: the colouring is taken back
  EXPECT_FLOAT_EQ(gm.currentScore, 0.0f);
  EXPECT_FLOAT_EQ(gm.progress->value(), 20.0f);  // the bar waits for the next score update
}

TEST_F(SalonTest, MaskReachingItsTargetRevealsEveryPatchAndFinishesByItself) {
  GameManager& gm = load(kMask);
  auto& lvl = gm.level();
  // Nine of ten patches make 90, the target; the tenth is never found, yet it must be shown with
  // the rest.
  for (int i = 0; i < 9; ++i) gm.ObjectFound(lvl.shouldBeDisabled[std::size_t(i)].get());
  EXPECT_TRUE(gm.onetimerun);
  EXPECT_FALSE(on(gm.finishButton));
  for (const auto& patch : lvl.shouldBeDisabled) EXPECT_TRUE(patch->getComponent<engine::MeshRenderer>()->enabled());
  EXPECT_TRUE(gm.maskAnimator->isTriggerSet("Animate"));
  runFor(1.9);
  EXPECT_FALSE(gm.IsGameFinish);
  runFor(0.2);
  EXPECT_TRUE(gm.IsGameFinish);
  runFor(kEnding);
  EXPECT_TRUE(on(gm.completePanel));
}

TEST_F(SalonTest, LookResetOnAMaskHidesThePatchesAndMakesThemCollectableAgain) {
  GameManager& gm = load(kMask);
  auto& lvl = gm.level();
  auto* patch = lvl.shouldBeDisabled[0].get();
  // Puts the patch by hand into a collected state, shown and with its collider off; the reset has
  // to undo both as well as the score.
  patch->getComponent<engine::MeshRenderer>()->setEnabled(true);
  patch->getComponent<engine::BoxCollider>()->setEnabled(false);
  gm.ObjectFound(patch);
  gm.ResetLook();
  EXPECT_FALSE(patch->getComponent<engine::MeshRenderer>()->enabled());
  EXPECT_TRUE(patch->getComponent<engine::BoxCollider>()->enabled());
  EXPECT_FLOAT_EQ(gm.currentScore, 0.0f);
  EXPECT_EQ(gm.currentAccuracyText->text, "0%");
}

TEST_F(SalonTest, SkippedLevelsFinishAtOnceAndPayInFull) {
  GameManager& gm = load(kCut);
  gm.SkipLevel();
  EXPECT_TRUE(gm.ispauseRewred);
  EXPECT_TRUE(gm.IsGameFinish);
  EXPECT_FALSE(on(gm.Skip_btn));
  runFor(kEnding + 0.1);
  EXPECT_TRUE(on(gm.completePanel));
  EXPECT_EQ(pref(PrefKeys::Cash), 500);

  GameManager& tattoo = load(kTattoo);
  tattoo.SkipLevel();
  EXPECT_EQ(tattoo.CurrentTattoText->text, "65");
  EXPECT_TRUE(tattoo.CurrentTattoText->gameObject().activeInHierarchy());
  EXPECT_FALSE(tattoo.currentAccuracyText->gameObject().activeInHierarchy());
  runFor(2.3);
  EXPECT_TRUE(on(tattoo.completePanel));
  EXPECT_EQ(pref(PrefKeys::Cash), 1000);
  // The tattoo tool was never taken up: the result still shows the required share.
  EXPECT_EQ(tattoo.currentAccuracyFinishText->text, "65%");
  EXPECT_EQ(tattoo.requiredAccuracyFinishText->text, "65%");
}

// The result's goal is the level's target on every kind of level, never the player's score.
TEST_F(SalonTest, TheResultShowsTheTargetAsTheGoalOnEveryKindOfLevel) {
  struct Case {
    int level;
    const char* you;
    const char* goal;
  };
  for (const Case& c : {Case{kCut, "80%", "80%"}, Case{kTattoo, "72%", "65%"}}) {
    SCOPED_TRACE(c.level);
    GameManager& gm = load(c.level);
    if (c.level == kTattoo) {
      // The painted share, as the change counter writes it, over the target.
      gm.currentScore = 72.0f;
      gm.CurrentTattoText->text = "72%";
    } else {
      for (int i = 0; i < 8; ++i) gm.ObjectFound(gm.level().shouldBeDisabled[std::size_t(i)].get());
    }
    gm.Finish();
    runFor(kEnding + 0.5);
    ASSERT_TRUE(on(gm.completePanel));
    EXPECT_EQ(gm.currentAccuracyFinishText->text, c.you);
    EXPECT_EQ(gm.requiredAccuracyFinishText->text, c.goal);
  }
}

TEST_F(SalonTest, CompletionUnlocksOnlyTheHighestLevelAndCapsAtTheLast) {
  struct Case {
    int selected, unlocked, expected;  // stored before, unlocked after
  };
  // Selected 5 with 5 unlocked opens 6; 3 with 7 is a replay and 9 with 4 a trial, so both change
  // nothing. Level 19 is the last, and INT_MAX comes down to 19 although one more would not fit an
  // int.
  for (const Case c : {Case{5, 5, 6}, Case{5, 6, 6}, Case{19, 19, 19}, Case{3, 7, 7}, Case{9, 4, 4},
                       Case{INT_MAX, INT_MAX, 19}}) {
    GameManager& gm = load(kCut);
    engine::Prefs::instance().setInt(PrefKeys::SelectedLevel, c.selected);
    engine::Prefs::instance().setInt(PrefKeys::UnlockedLevels, c.unlocked);
    gm.LevelCompleted();
    EXPECT_EQ(pref(PrefKeys::UnlockedLevels), c.expected) << c.selected << "/" << c.unlocked;
  }
}

TEST_F(SalonTest, TheUnlockAndThePayOfACompletedLevelReachTheDiskInOneTransaction) {
  const std::filesystem::path folder = uniqueTempFolder("salon-saves");
  std::filesystem::create_directories(folder);
  engine::Prefs& store = engine::Prefs::instance();
  GameManager& gm = load(kCut);
  ASSERT_TRUE(store.open((folder / "prefs.db").string()));
  // The last level: unlock, cap and pay are three saves that must land as one.
  store.setInt(PrefKeys::SelectedLevel, 19);
  store.setInt(PrefKeys::UnlockedLevels, 19);
  store.setInt(PrefKeys::Cash, 100);
  std::size_t before = store.commits();
  gm.LevelCompleted();
  EXPECT_EQ(store.commits(), before + 1);
  EXPECT_EQ(store.pendingCount(), 0u);
  EXPECT_EQ(pref(PrefKeys::UnlockedLevels), 19);
  EXPECT_EQ(pref(PrefKeys::Cash), 600);
  // The next level after the last: the step and its wrap.
  before = store.commits();
  gm.NextLevel();
  EXPECT_EQ(store.commits(), before + 1);
  EXPECT_EQ(pref(PrefKeys::SelectedLevel), 0);
  store.resetForTests();
  std::filesystem::remove_all(folder);
}

TEST_F(SalonTest, NextLevelWrapsAfterTheLastAndLeavesATrialForTheMenu) {
  GameManager& gm = load(kCut);
  engine::Prefs::instance().setInt(PrefKeys::UnlockedLevels, 19);
  engine::Prefs::instance().setInt(PrefKeys::SelectedLevel, 19);
  gm.NextLevel();
  EXPECT_EQ(pref(PrefKeys::SelectedLevel), 0);
  EXPECT_EQ(pref(PrefKeys::PlayCutScene), 2);
  EXPECT_EQ(pref(PrefKeys::LevelPanel), 0);
  step(3);  // the reload takes a frame to load and one to start
  ASSERT_TRUE(GameManager::instance);
  EXPECT_EQ(GameManager::instance->levelIndex, 0);  // a fresh salon on the first level

  GameManager& trial = load(kColour);
  // load() stored 3 as the selected level; with only 1 unlocked that makes it a trial, so the
  // selection stays and the level panel flag is set instead.
  engine::Prefs::instance().setInt(PrefKeys::UnlockedLevels, 1);
  const auto since = engine::Log::nextSerial();
  trial.NextLevel();
  EXPECT_EQ(pref(PrefKeys::LevelPanel), 1);
  EXPECT_EQ(pref(PrefKeys::SelectedLevel), kColour);
  // No menu in this build: one clear line, and the salon carries on.
  EXPECT_TRUE(engine::Log::contains("build index 1", since));
  step(3);
  EXPECT_EQ(GameManager::instance.get(), &trial);
  EXPECT_TRUE(trial.ShopSpawnObject);
}

TEST_F(SalonTest, WalletStopsAtTheEndsOfItsRangeAndNeverGoesBelowZero) {
  struct Case {
    int stored, added, expected;  // cash before, amount added, cash after
  };
  // 2147483600 + 500 passes INT_MAX (2147483647) and stops there; -20 + 10 is below zero and
  // becomes 0; INT_MIN - 1 does not fit an int at all and still has to give 0.
  for (const Case c : {Case{2147483600, 500, INT_MAX}, Case{INT_MAX, 500, INT_MAX}, Case{100, -500, 0},
                       Case{-20, 10, 0}, Case{INT_MIN, -1, 0}, Case{0, 500, 500}}) {
    GameManager& gm = load(kCut);
    engine::Prefs::instance().setInt(PrefKeys::Cash, c.stored);
    gm.AmountAdd(c.added);
    EXPECT_EQ(pref(PrefKeys::Cash), c.expected) << c.stored << " + " << c.added;
  }
}

TEST_F(SalonTest, NextLevelFromTheLargestStoredSelectionWrapsToTheFirst) {
  GameManager& gm = load(kCut);
  engine::Prefs::instance().setInt(PrefKeys::UnlockedLevels, INT_MAX);
  // One more than INT_MAX does not fit an int; the next level must come out as 0, not as a
  // negative number.
  engine::Prefs::instance().setInt(PrefKeys::SelectedLevel, INT_MAX);
  gm.NextLevel();
  EXPECT_EQ(pref(PrefKeys::SelectedLevel), 0);
}

TEST_F(SalonTest, PauseFreezesGameTimeAndTheTimePanelFollowsInRealTime) {
  GameManager& gm = load(kCut);
  gm.LevelPause();
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0.0f);
  EXPECT_TRUE(on(gm.PauseGO));
  // The scale is 0 here, so a wait in game time would never end; the panel comes between 1.4 and
  // 1.6 real seconds.
  runFor(1.4);
  EXPECT_FALSE(on(gm.pausePanel));
  runFor(0.2);
  EXPECT_TRUE(on(gm.pausePanel));
  EXPECT_FALSE(on(gm.PauseGO));
  gm.LevelResume();
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_FALSE(on(gm.pausePanel));
}

TEST_F(SalonTest, BreadcrumbsMarkTheScoringAndFinishSteps) {
  // The cast is unchecked: the installed reporter has to be a MemoryCrashReporter, or reading its
  // crumbs is undefined behaviour.
  auto& reporter = static_cast<services::MemoryCrashReporter&>(services::CrashReporter::instance());
  GameManager& gm = load(kCut);
  const std::size_t before = reporter.written();
  gm.ObjectFound(gm.level().shouldBeDisabled[0].get());
  gm.Finish();
  // The growth of written() is the number of crumbs to take from the end, which leaves out those
  // from load(). No frame runs in between, so only what the two calls write at once is compared.
  std::vector<std::string> recent(reporter.crumbs().end() - long(reporter.written() - before), reporter.crumbs().end());
  EXPECT_THAT(recent, ::testing::ElementsAre("UpdateCurrentAccuracyText_1", "UpdateScore_1", "UpdateScore_11",
                                             "UpdateScore_12", "FinishLevel_1", "AllToolsOff_1", "AllToolsOff_2",
                                             "delayTransition_1", "UpdateCurrentAccuracyText_1", "delayTransition_2",
                                             "delayTransition_5"));
}
