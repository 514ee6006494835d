// The camera look panel, the orbit it turns, and the required-look model's rotator.
#include <gmock/gmock.h>

#include "ToolFixture.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Physics.h"
#include "platform/engine/UI.h"
#include "platform/packages/camerarig/FreeLook.h"
#include "platform/packages/camerarig/TouchInputFeeder.h"
#include "tools/CameraLookPanel.h"
#include "tools/Dragger.h"
#include "tools/ToolGrip.h"
#include "tools/ObjectRotator.h"

using engine::GameObject;

namespace {

constexpr int kCut = 1;                     // a haircut level: the play screen with its panel
const glm::vec2 kOpenScreen{650.0f, 900.0f};  // a spot of the play screen with no button on it

// A finger on a bare engine: presses, drags and lifts the pointer frame by frame.
class PointerTest : public EngineTest {
protected:
  void drag(const glm::vec2& by, int frames) {
    for (int i = 0; i < frames; ++i) {
      engine.input().pointerMove(engine.input().mousePosition() + by);
      step();
    }
  }
};

}  // namespace

TEST_F(ToolTest, TheLookPanelTurnsWithADragAndIsLockedWhileAToolIsHeld) {
  GameManager& gm = play(kCut);
  gm.SelectTrimmer();
  runFor(1.0);
  CameraLookPanel* panel = gm.ObjectDraggerGO->getComponent<Dragger>()->cRotator.get();
  ASSERT_TRUE(panel);

  // A drag on the open screen pulls the look toward the drag's direction; letting go stops it.
  input().pointerDown(kOpenScreen);
  step();
  EXPECT_TRUE(panel->isTouching);
  slide(kOpenScreen + glm::vec2(120.0f, 0.0f), 20);
  EXPECT_GT(panel->outputVector.x, 0.5f);
  EXPECT_NEAR(panel->outputVector.y, 0.0f, 1e-6f);
  lift();
  EXPECT_EQ(panel->outputVector, glm::vec2(0.0f));

  // Holding the tool locks it: the same drag leaves the look where it was.
  grab();
  EXPECT_FALSE(panel->canRotate);
  slide(input().mousePosition() + glm::vec2(120.0f, 0.0f), 20);
  EXPECT_EQ(panel->outputVector, glm::vec2(0.0f));
  lift();
  EXPECT_TRUE(panel->canRotate);

  // The panel lies under the play screen's buttons: a button still takes its press.
  const engine::Button* button = gm.tools[core::ToolSlot::Trimmer].toolButton.get();
  ASSERT_TRUE(button->isActiveAndEnabled());
  input().pointerDown(button->gameObject().getComponent<engine::Image>()->screenRect().center());
  step();
  EXPECT_EQ(input().pressedWidgetHandler(), button);
  EXPECT_FALSE(panel->isTouching);
  lift();

  // A button drawn over the resting tool takes the press; the tool stays where it is.
  runFor(1.0);
  engine::GameObject* grip = this->grip();
  const glm::vec2 press = screenOf(grip->transform().transformPoint(grip->getComponent<engine::BoxCollider>()->center));
  gm.finishButton->setActive(true);
  auto* place = gm.finishButton->getComponent<engine::RectTransform>();
  place->anchor = press / glm::vec2(gm.gameCamera->pixelWidth(), gm.gameCamera->pixelHeight());
  place->position = glm::vec2(0.0f);
  ASSERT_TRUE(gm.finishButton->getComponent<engine::Image>()->screenRect().contains(press));
  const engine::Collider* under = colliderUnder(press);
  ASSERT_TRUE(under && under->gameObject().getComponent<ToolGrip>());
  input().pointerDown(press);
  step();
  EXPECT_EQ(input().pressedWidgetHandler(), gm.finishButton->getComponent<engine::Button>());
  EXPECT_FALSE(mover().isHolding);
  EXPECT_TRUE(panel->canRotate);
}

TEST_F(ToolTest, AFingerRestingOnTheLookPanelStopsTheLookTwoSecondsLater) {
  GameManager& gm = play(kCut);
  CameraLookPanel* panel = gm.ObjectDraggerGO->getComponent<Dragger>()->cRotator.get();
  input().pointerDown(kOpenScreen);
  step();
  // Dragged on past the press's own stop, which comes 2 s after the press as well.
  slide(kOpenScreen + glm::vec2(0.0f, 300.0f), 150);
  const glm::vec2 moving = panel->outputVector;
  EXPECT_GT(moving.y, 0.5f);
  runFor(1.9);
  EXPECT_EQ(panel->outputVector, moving);
  runFor(0.2);
  EXPECT_EQ(panel->outputVector, glm::vec2(0.0f));
}

TEST_F(PointerTest, ADragTooShortToMeasurePullsTheLookTowardStill) {
  GameObject* go = GameObject::create("Panel");
  auto* panel = go->addComponent<CameraLookPanel>();
  step();
  panel->setOutput({1.0f, 0.0f});
  engine::PointerEventData tiny;
  tiny.delta = glm::vec2(5e-6f, 0.0f);
  panel->onDrag(tiny);
  const float k = 5.0f / 60.0f;  // speed times one frame
  EXPECT_NEAR(panel->output().x, 1.0f - k, 1e-5f);
  panel->canRotate = false;
  tiny.delta = glm::vec2(0.0f, 40.0f);
  panel->onDrag(tiny);
  EXPECT_NEAR(panel->output().x, 1.0f - k, 1e-5f);
  EXPECT_EQ(panel->output().y, 0.0f);
}

TEST_F(PointerTest, TheOrbitTakesUpTheCameraWhereItStandsAndCirclesWithTheLookPanel) {
  GameObject* head = GameObject::create("Head");
  head->transform().setPosition({0.0f, 1.4f, 0.0f});
  GameObject* cam = GameObject::create("FreeLookCamera");
  cam->transform().setPosition({0.0f, 1.48f, -0.95f});
  cam->transform().lookAt(head->transform().position());
  const glm::vec3 startAt = cam->transform().position();
  auto* panel = GameObject::create("Panel")->addComponent<CameraLookPanel>();
  auto* feeder = cam->addComponent<rig::TouchInputFeeder>();
  auto* orbit = cam->addComponent<rig::FreeLook>();
  orbit->target = head;
  feeder->source = panel;
  feeder->freeLook = orbit;
  step();
  EXPECT_LT(glm::distance(cam->transform().position(), startAt), 1e-5f);  // no jump

  panel->setOutput({1.0f, 0.0f});
  runFor(0.5);
  EXPECT_NEAR(orbit->xAxisValue, 60.0f, 2.5f);
  const glm::vec3 away = cam->transform().position() - head->transform().position();
  EXPECT_NEAR(glm::length(away), glm::length(startAt - head->transform().position()), 1e-4f);
  EXPECT_GT(away.x, 0.0f);
  EXPECT_GT(glm::dot(cam->transform().forward(), -glm::normalize(away)), 0.9999f);  // still looking at the head

  const float x = orbit->xAxisValue;
  panel->setOutput({0.0f, 1.0f});
  runFor(3.0);
  EXPECT_FLOAT_EQ(orbit->xAxisValue, x);
  EXPECT_FLOAT_EQ(orbit->yAxisValue, orbit->yMax);  // raised to its limit, no further
}

TEST_F(PointerTest, TheRotatorTurnsItsObjectAgainstTheSidewaysDragOnlyWhileThePointerIsHeld) {
  GameObject* model = GameObject::create("Rotator");
  auto* rotator = model->addComponent<ObjectRotator>();
  rotator->rotationSpeed = 300.0f;
  step();
  engine.input().pointerMove({300.0f, 600.0f});
  step();
  drag({10.0f, 0.0f}, 30);  // not pressed: nothing turns
  EXPECT_LT(std::abs(glm::dot(model->transform().forward(), glm::vec3(1, 0, 0))), 1e-6f);

  engine.input().pointerDown(engine.input().mousePosition());
  step();
  drag({10.0f, 0.0f}, 30);  // one unit of the axis a frame, for half a second: 150 degrees
  const glm::vec3 f = model->transform().forward();
  EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), -150.0f, 0.5f);
  EXPECT_NEAR(model->transform().up().y, 1.0f, 1e-5f);  // about its own up axis only
}

TEST_F(ToolTest, WhilePausedOnlyThePausePanelTakesPresses) {
  GameManager& gm = play(kCut);
  gm.SelectTrimmer();
  runFor(1.0);
  gm.Skip_btn->setActive(true);
  CameraLookPanel* panel = gm.ObjectDraggerGO->getComponent<Dragger>()->cRotator.get();
  gm.LevelPause();
  runFor(1.6);
  ASSERT_TRUE(on(gm.pausePanel));
  const auto centre = [](engine::GameObject* go) { return go->getComponent<engine::Image>()->screenRect().center(); };

  // The play screen round the panel is drawn but dead: its buttons, the resting tool and the
  // look panel all miss the press.
  engine::GameObject* grip = this->grip();
  const auto* box = grip->getComponent<engine::BoxCollider>();
  const struct {
    const char* what;  // the spot pressed
    glm::vec2 at;      // where
  } dead[] = {{"tool bar", centre(&gm.tools[core::ToolSlot::Razor].toolButton->gameObject())},
              {"Look", centre(gm.RequiredLookButton.get())},
              {"Skip", centre(gm.Skip_btn.get())},
              {"Pause", centre(gm.gameCanvas->findChild("PauseButton"))},
              {"tool", screenOf(grip->transform().transformPoint(box->center))},
              {"open screen", kOpenScreen}};
  for (const auto& d : dead) {
    SCOPED_TRACE(d.what);
    input().pointerDown(d.at);
    step();
    EXPECT_EQ(input().pressedWidgetHandler(), nullptr);
    EXPECT_FALSE(mover().isHolding);
    EXPECT_FALSE(panel->isTouching);
    lift();
    EXPECT_EQ(gm.selectedTool, core::ToolSlot::Trimmer);
    EXPECT_TRUE(on(gm.pausePanel));
  }

  // Its own buttons take theirs.
  input().pointerDown(centre(gm.pausePanel->findChild("ResumeButton")));
  step();
  lift();
  EXPECT_FALSE(on(gm.pausePanel));
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
}
