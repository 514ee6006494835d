// The tool in hand: its gauge, following the finger, sitting on the head, gliding home, and
// the razor's nick.
#include <gmock/gmock.h>

#include "ToolFixture.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Physics.h"
#include "platform/engine/UI.h"
#include "tools/CameraLookPanel.h"
#include "tools/Dragger.h"
#include "tools/ToolGrip.h"
#include "tools/ToolMath.h"

using engine::GameObject;

namespace {

// A gauge beside a mover that nobody moves: only the hold flag matters to it.
class GaugeTest : public EngineTest {
protected:
  void SetUp() override {
    GameObject* rig = GameObject::create("Rig");
    mover = rig->addComponent<MoverScript>();
    GameObject* tool = GameObject::create("Tool", rig);
    auto* bar = GameObject::create("Fill", tool)->addComponent<engine::Slider>();
    bar->minValue = ToolCanvas::kStartsAt;
    gauge = tool->addComponent<ToolCanvas>();
    gauge->moverScript = mover;
    gauge->fill = bar;
    bar->gameObject().setActive(false);
    step();
  }
  bool barShown() const { return gauge->fill->gameObject().activeSelf(); }

  MoverScript* mover = nullptr;
  ToolCanvas* gauge = nullptr;
};

constexpr int kCut = 1;    // HairCutting: the top of the head to cut
constexpr int kRazor = 8;  // HairCutting with the razor: the beard to cut, the head bare

int cutMarks(const GameObject& on) {
  int n = 0;
  for (int i = 0; i < on.childCount(); ++i) n += on.child(i)->name() == "CutMark" ? 1 : 0;
  return n;
}

}  // namespace

TEST_F(GaugeTest, StartsTheToolAfterNineTenthsOfASecondHeldAndStartsOverAfterARelease) {
  gauge->StartTool();  // locked until the mover first stops it
  EXPECT_FALSE(gauge->startingTool);
  gauge->ToolStopped();
  mover->isHolding = true;
  gauge->StartTool();
  EXPECT_TRUE(gauge->startingTool);
  EXPECT_TRUE(barShown());
  runFor(0.5);
  gauge->StartTool();  // asked again every step: the run goes on
  EXPECT_NEAR(gauge->tempTimeToActivate, 0.5f, 0.02f);
  EXPECT_NEAR(gauge->fill->value(), gauge->tempTimeToActivate, 1e-6f);
  runFor(0.35);
  EXPECT_FALSE(gauge->toolStarted);
  runFor(0.1);
  EXPECT_TRUE(gauge->toolStarted);
  EXPECT_FALSE(gauge->startingTool);
  EXPECT_FALSE(barShown());

  // Let go half way through the next run: nothing started, and the next hold runs the full time.
  gauge->ToolStopped();
  gauge->StartTool();
  runFor(0.6);
  mover->isHolding = false;
  gauge->ToolStopped();
  EXPECT_FALSE(gauge->toolStarted);
  EXPECT_FALSE(barShown());
  runFor(1.0);
  EXPECT_FALSE(gauge->toolStarted);
  mover->isHolding = true;
  gauge->StartTool();
  EXPECT_FLOAT_EQ(gauge->tempTimeToActivate, 1.0f);
  runFor(0.85);
  EXPECT_FALSE(gauge->toolStarted);
}

TEST_F(GaugeTest, AGaugeNotHeldStandsStill) {
  gauge->ToolStopped();
  gauge->StartTool();
  runFor(2.0);
  EXPECT_FLOAT_EQ(gauge->tempTimeToActivate, 1.0f);
  EXPECT_FALSE(gauge->toolStarted);
}

TEST_F(ToolTest, TheToolFollowsTheFingerThenSitsOnTheHeadAndGlidesHomeWhenLetGo) {
  GameManager& gm = play(kCut);
  gm.SelectTrimmer();
  runFor(1.0);
  MoverScript& m = mover();
  GameObject& carrier = *m.objectToPlace;
  const glm::vec3 home = toolmath::viewportToWorldPoint(*gm.gameCamera, m.offset);
  EXPECT_LT(glm::distance(carrier.transform().position(), home), 1e-3f);
  EXPECT_FALSE(m.withinRange);

  // Out of range the tool keeps its grab offset under the finger, and no gauge runs.
  grab();
  EXPECT_TRUE(m.isHolding);
  const glm::vec3 grabOffset = m.touchpos;
  EXPECT_GT(glm::length(grabOffset), 0.0f);
  slide(input().mousePosition() + glm::vec2(40.0f, -30.0f));
  EXPECT_FALSE(m.withinRange);
  EXPECT_EQ(m.touchpos, grabOffset);
  const glm::vec3 finger = gm.gameCamera->screenToWorldPoint(glm::vec3(m.toolScreenPoint(), m.distance));
  EXPECT_LT(glm::distance(carrier.transform().position(), finger + grabOffset), 1e-4f);
  EXPECT_FALSE(gauge().startingTool);

  // On the face it sits on the skin under the tool point, turns onto the surface, and the gauge runs.
  toolTo(head().transform().position());
  runFor(0.5);
  EXPECT_TRUE(m.withinRange);
  EXPECT_EQ(m.touchpos, glm::vec3(0.0f));
  EXPECT_TRUE(gauge().startingTool);
  const engine::Ray ray = gm.gameCamera->screenPointToRay(m.toolScreenPoint());
  const auto hit = engine.physics().raycast(ray.origin, ray.direction, 100.0f, m.mask, false);
  ASSERT_TRUE(hit);
  EXPECT_LT(glm::distance(carrier.transform().position(), hit->point), 1e-4f);
  EXPECT_GT(glm::dot(carrier.transform().up(), hit->normal), 0.99f);
  runFor(0.5);
  EXPECT_TRUE(gauge().toolStarted);
  EXPECT_TRUE(SoundManager::instance->soundSource->isPlaying());  // the trimmer buzzes

  // Let go: the rest angles at once, a glide home, the gauge reset, the buzz stopped.
  lift();
  step();
  EXPECT_FALSE(m.isHolding);
  EXPECT_LT(glm::length(glm::quat(carrier.transform().rotation()) * glm::vec3(0, 1, 0) -
                        engine::quatFromEuler(m.rotation) * glm::vec3(0, 1, 0)),
            1e-4f);
  EXPECT_FALSE(gauge().toolStarted);
  EXPECT_TRUE(gauge().canStartTool);
  EXPECT_FALSE(SoundManager::instance->soundSource->isPlaying());
  const float early = glm::distance(carrier.transform().position(), home);
  runFor(1.0);
  EXPECT_LT(glm::distance(carrier.transform().position(), home), early * 0.1f);
}

TEST_F(ToolTest, WithNoToolInHandNothingMoves) {
  GameManager& gm = play(kCut);
  gm.SelectTrimmer();
  runFor(1.0);
  gm.AllToolsOff();
  MoverScript& m = mover();
  const glm::vec3 before = m.objectToPlace->transform().position();
  m.isHolding = true;  // as if a press had reached the handle
  m.withinRange = true;
  input().pointerDown(fingerFor(head().transform().position()));
  runFor(1.0);
  EXPECT_EQ(m.objectToPlace->transform().position(), before);
  EXPECT_FALSE(gauge().startingTool);
}

TEST_F(ToolTest, RazorNicksAfterThreeSecondsOnSkinAndEveryRemovedPieceStartsTheCountdownAgain) {
  GameManager& gm = play(kRazor);
  gm.SelectRazor();
  runFor(1.0);
  GameObject& skin = head();
  const glm::vec3 forehead = skin.transform().transformPoint(glm::vec3(0.0f, 0.12f, -0.19f));
  grab();
  toolTo(forehead, 3);
  ASSERT_TRUE(mover().withinRange);
  const std::size_t hurtBefore = SoundManager::instance->soundSource->oneShots().size();
  runFor(2.9);
  EXPECT_EQ(cutMarks(skin), 0);
  runFor(0.2);
  EXPECT_EQ(cutMarks(skin), 1);
  EXPECT_EQ(SoundManager::instance->soundSource->oneShots().size(), hurtBefore + 1);
  EXPECT_NEAR(mover().timeLeftForCut, 3.0f, 0.25f);

  // Two seconds in, the razor takes a piece of beard: the nick is three seconds off again.
  runFor(2.0);
  const engine::Ref<GameObject> piece = gm.level().shouldBeDisabled[0];
  toolTo(piece->transform().position(), 3);
  runFor(0.1);
  ASSERT_FALSE(piece->activeSelf());
  toolTo(forehead, 3);
  runFor(2.6);
  EXPECT_EQ(cutMarks(skin), 1);
  runFor(0.5);
  EXPECT_EQ(cutMarks(skin), 2);
}

TEST_F(ToolTest, EveryToolIsTakenByItsBodyAndKeepsUnderTheFingerBeforeTheHead) {
  struct Case {
    const char* tool;             // which one
    int level;                    // a level that offers it
    void (GameManager::*select)(); // its button's handler
  };
  const Case cases[] = {{"trimmer", kCut, &GameManager::SelectTrimmer},
                        {"razor", kCut, &GameManager::SelectRazor},
                        {"mask paste", 2, &GameManager::SelectMaskPaste},
                        {"colour brush", 3, &GameManager::SelectBrushTool},
                        {"tattoo tool", 4, &GameManager::SelectTattooTool}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    GameManager& gm = play(c.level);
    // A colour or a tattoo is chosen first, once the salon's loading cover has gone.
    runFor(2.1);
    if (on(gm.ColorSelection)) gm.SelectColour(0);
    if (on(gm.TattooSelectionPanel)) gm.SelectTattoo(0);
    (gm.*c.select)();
    runFor(1.0);
    MoverScript& m = mover();
    engine::GameObject* grip = this->grip();
    ASSERT_NE(grip, nullptr);
    const auto* box = grip->getComponent<engine::BoxCollider>();
    const auto bodyAt = [&] { return grip->transform().transformPoint(box->center); };

    // A press beside the drawn tool turns the look and leaves the tool at rest: a spot 9 cm
    // from the working end where no part of the tool is drawn and the look panel lies on top.
    const glm::vec3 tip = gm.ObjectDraggerGO->transform().position();
    const engine::Transform& view = gm.gameCamera->transform();
    const CameraLookPanel* look = gm.ObjectDraggerGO->getComponent<Dragger>()->cRotator.get();
    glm::vec2 beside(-1.0f);
    for (int k = 0; k < 16 && beside.x < 0.0f; ++k) {
      const float a = glm::two_pi<float>() * float(k) / 16.0f;
      const glm::vec2 at = screenOf(tip + (view.right() * std::cos(a) + view.up() * std::sin(a)) * 0.09f);
      const engine::Collider* under = colliderUnder(at);
      const bool onTool = under && under->gameObject().getComponent<ToolGrip>();
      if (!onTool && input().widgetHandlerAt(at) == look) beside = at;
    }
    ASSERT_GE(beside.x, 0.0f) << "the tool covers its whole range";
    input().pointerDown(beside);
    step();
    EXPECT_FALSE(m.isHolding);
    EXPECT_TRUE(look->isTouching);
    lift();

    // The middle of the tool's body, well away from the tip where the handle sits, takes it.
    const glm::vec2 body = screenOf(bodyAt());
    EXPECT_GT(glm::distance(body, screenOf(gm.ObjectDraggerGO->transform().position())), 20.0f);
    input().pointerDown(body);
    step();
    ASSERT_TRUE(m.isHolding);

    // Out of range the point taken stays under the finger, step for step (a few pixels of
    // perspective aside: the body is not all at the depth it is held at), and the tool is
    // held in front of the head's middle.
    const glm::vec2 move(40.0f, -40.0f);
    slide(body + move);
    EXPECT_FALSE(m.withinRange);
    EXPECT_LT(glm::distance(screenOf(bodyAt()), body + move), 5.0f);
    const glm::vec3 eye = gm.gameCamera->transform().position();
    EXPECT_LT(glm::distance(eye, m.objectToPlace->transform().position()),
              glm::distance(eye, head().transform().position()) - 0.1f);
    lift();
  }
}
