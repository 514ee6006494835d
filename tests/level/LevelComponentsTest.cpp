/*
 * Drives four level components on the test engine: a tutorial stepper, a customer's idle pose
 * loop, a chooser of ending characters and a tool that places and thins out pieces. Each test
 * builds its objects, advances frames or calls the component, then reads back active flags,
 * animator flags or child positions. The stored preferences are shared state: the selected level
 * goes in through them and the tutorial's completion comes out, so they are reset around every
 * test.
 */
#include <gtest/gtest.h>

#include "../engine/EngineFixture.h"
#include "core/PrefKeys.h"
#include "level/EndingCutSceneEnbleCuting.h"
#include "level/Instantiatescript.h"
#include "level/RunAnimationAuto.h"
#include "level/TutorialObjects.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Prefs.h"

using engine::GameObject;

namespace {

// A name with a number after it, built by appending: g++ 12's optimiser takes a literal
// put in front of a temporary string for an overlapping copy (-Wrestrict).
std::string numbered(std::string stem, int n) {
  stem += std::to_string(n);
  return stem;
}

}  // namespace

class LevelComponents : public EngineTest {
protected:
  void SetUp() override { engine::Prefs::instance().resetForTests(); }
  void TearDown() override { engine::Prefs::instance().resetForTests(); }
};

TEST_F(LevelComponents, StepTutorialShowsOneStepAndNeverTheLast) {
  GameObject* go = GameObject::create("Tutorial");
  // Inactive until the list is filled, so the component comes alive with all four steps in place.
  go->setActive(false);
  auto* t = go->addComponent<TutorialObjects>();
  for (int i = 0; i < 4; ++i) t->tutorials.push_back(GameObject::create(numbered("step", i)));
  go->setActive(true);
  step();  // start shows step 0
  // One digit per step in list order, so "0010" means step 2 alone is on.
  auto shown = [&] {
    std::string s;
    for (const auto& step : t->tutorials) s += step->activeSelf() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(shown(), "1000");
  t->NextTutorial(2);
  EXPECT_EQ(shown(), "0010");
  EXPECT_EQ(engine::Prefs::instance().getInt(PrefKeys::Tutorial), 0);
  t->NextTutorial(3);  // the last step completes the tutorial without showing
  EXPECT_EQ(shown(), "0000");
  EXPECT_EQ(engine::Prefs::instance().getInt(PrefKeys::Tutorial), 1);
  // Switched on by hand to make a state that a working NextTutorial(0) would turn into "1000".
  t->tutorials[1]->setActive(true);
  t->NextTutorial(0);  // once done, steps keep whatever state they have
  EXPECT_EQ(shown(), "0100");
}

TEST_F(LevelComponents, IdleLoopSitsWatchesTalksEveryThreeSecondsAndFreezesWithTime) {
  GameObject* go = GameObject::create("Customer");
  auto* animator = go->addComponent<engine::Animator>();
  go->addComponent<RunAnimationAuto>();
  // Joins the names of all flags that are set, so a match with a single word also proves the other
  // two are off.
  auto pose = [&] {
    std::string s;
    if (animator->getBool("OnlySit")) s += "sit";
    if (animator->getBool("SitWatch")) s += "watch";
    if (animator->getBool("SitTalk")) s += "talk";
    return s;
  };
  step();
  EXPECT_EQ(pose(), "sit");
  runFor(3.0);
  EXPECT_EQ(pose(), "watch");
  runFor(3.0);
  EXPECT_EQ(pose(), "talk");
  engine.time().timeScale = 0.0f;
  runFor(10.0);
  EXPECT_EQ(pose(), "talk");
  engine.time().timeScale = 1.0f;
  runFor(3.0);
  EXPECT_EQ(pose(), "sit");
  // Hidden (set-up hides the customer) and shown again, the loop goes on from the start.
  go->setActive(false);
  // Four seconds outlast one pose, so a loop still running while hidden would come back at
  // "watch".
  runFor(4.0);
  go->setActive(true);
  step();
  EXPECT_EQ(pose(), "sit");
  runFor(3.0);
  EXPECT_EQ(pose(), "watch");
}

TEST_F(LevelComponents, EndingShowsTheCustomerOfTheStoredLevelAndSurvivesABadIndex) {
  GameObject* ending = GameObject::create("Ending");
  ending->setActive(false);
  auto* chooser = ending->addComponent<EndingCutSceneEnbleCuting>();
  for (int i = 0; i < 20; ++i) {
    // Each character is switched off itself, because the check below reads its own flag and not
    // its parent's.
    GameObject* c = GameObject::create(numbered("c", i), ending);
    c->setActive(false);
    chooser->Character.push_back(c);
  }
  engine::Prefs::instance().setInt(PrefKeys::SelectedLevel, 7);
  ending->setActive(true);
  step();
  EXPECT_EQ(chooser->CharacterNo, 7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(chooser->Character[std::size_t(i)]->activeSelf(), i == 7);

  GameObject* other = GameObject::create("Other");
  auto* bad = other->addComponent<EndingCutSceneEnbleCuting>();
  // Stored after the component was added, yet CharacterNo ends as 42: the level is read in the
  // first frame, and a number without a character is kept, not clamped.
  engine::Prefs::instance().setInt(PrefKeys::SelectedLevel, 42);
  const auto since = engine::Log::nextSerial();
  step();
  EXPECT_TRUE(engine::Log::contains("no ending customer 42", since));
  EXPECT_EQ(bad->CharacterNo, 42);
}

TEST_F(LevelComponents, AuthoringCommandsPlaceAPieceAtEveryMarkerAndThinOutEveryOther) {
  GameObject* markers = GameObject::create("markers");
  // Marker i sits at x = i, so a piece's x tells which marker it came from.
  for (int i = 0; i < 5; ++i) GameObject::create(numbered("m", i), markers)->transform().setPosition({float(i), 0, 0});
  GameObject* parent = GameObject::create("pieces");
  auto* tool = GameObject::create("tool")->addComponent<Instantiatescript>();
  tool->Hair = engine::Template{"piece", nullptr};
  tool->Ref_Parent = markers;
  tool->ActualParent = parent;
  tool->ChaloShuruHojao();
  ASSERT_EQ(parent->childCount(), 5);
  EXPECT_FLOAT_EQ(parent->child(3)->transform().position().x, 3.0f);
  // Index 0 goes, the rest shift down, then index 2 (the piece at 3) goes; 4 is past the end.
  tool->ChaloShuruHojao2();
  ASSERT_EQ(parent->childCount(), 3);
  // The survivors come from markers 1, 2 and 4; removing indices 0, 2 and 4 from an unshifted list
  // would have left 1 and 3.
  EXPECT_FLOAT_EQ(parent->child(0)->transform().position().x, 1.0f);
  EXPECT_FLOAT_EQ(parent->child(1)->transform().position().x, 2.0f);
  EXPECT_FLOAT_EQ(parent->child(2)->transform().position().x, 4.0f);
}
