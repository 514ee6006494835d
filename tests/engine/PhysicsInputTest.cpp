/*
 * Drives the engine frame by frame and checks which hooks fire for colliders and widgets. Two
 * small behaviours write what they hear into the journal owned by the base fixture, and the tests
 * compare that journal with the exact expected sequence, so a missing, extra or reordered hook
 * fails. Tests change transforms or feed pointer input first and then call step(), because trigger
 * contacts and per-frame input state are read after frames have run. Ray casts and cover lookups
 * are asked directly, with no frame in between.
 */
#include <gmock/gmock.h>

#include <string_view>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics.h"
#include "platform/engine/UI.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::SphereCollider;

namespace {

// Journals trigger and pointer hooks with the other collider's object name.
class Contact : public engine::Behaviour {
public:
  // Keeps a pointer to the caller's journal, not a copy, so the vector must outlive this
  // component.
  explicit Contact(std::vector<std::string>& j) : j_(&j) {}
  void onTriggerEnter(engine::Collider& other) override { j_->push_back("enter " + other.gameObject().name()); }
  void onTriggerExit(engine::Collider& other) override { j_->push_back("exit " + other.gameObject().name()); }
  void onMouseDown() override { j_->push_back("mouse down " + gameObject().name()); }
  void onMouseUp() override { j_->push_back("mouse up " + gameObject().name()); }

private:
  std::vector<std::string>* j_;  // journal
};

// Journals widget pointer events with their movement.
class DragPad : public engine::Behaviour {
public:
  explicit DragPad(std::vector<std::string>& j) : j_(&j) {}
  bool wantsUiPointer() const override { return true; }
  void onPointerDown(const engine::PointerEventData&) override { j_->push_back("down"); }
  void onDrag(const engine::PointerEventData& e) override {
    // The casts drop the fraction, so a delta of 30 is written as "30"; std::to_string on the
    // float itself would give "30.000000".
    j_->push_back("drag " + std::to_string(int(e.delta.x)) + "," + std::to_string(int(e.delta.y)));
  }
  void onPointerUp(const engine::PointerEventData&) override { j_->push_back("up"); }

private:
  std::vector<std::string>* j_;  // journal
};

}  // namespace

// Starts each test with the two boxes apart, 3 units between centres, so no contact exists until a
// test moves something. Only the tool carries a Contact, so one meeting writes one line, naming
// the hair.
class PhysicsInputTest : public EngineTest {
protected:
  // A trigger box "tool" with a Contact, and a box "hair" at x = 0.
  void SetUp() override {
    tool = GameObject::create("tool");
    tool->transform().setPosition({-3, 0, 0});
    tool->addComponent<BoxCollider>()->setTrigger(true);
    tool->addComponent<Contact>(journal);
    hair = GameObject::create("hair");
    hair->addComponent<BoxCollider>();
  }
  GameObject* tool = nullptr;  // moving trigger
  GameObject* hair = nullptr;  // static piece
};

TEST_F(PhysicsInputTest, TriggerEnterAndExitFollowMovesAfterFixedSteps) {
  step(3);
  EXPECT_TRUE(journal.empty());
  // The boxes are one unit wide: the tool now spans x from 0 to 1 and the hair from -0.5 to 0.5,
  // so they overlap by half a unit.
  tool->transform().setPosition({0.5f, 0, 0});
  EXPECT_TRUE(journal.empty());  // only a fixed step notices
  // Three frames of 1/60 s add up to 0.05 s, which must contain at least one fixed step.
  step(3);
  EXPECT_THAT(journal, ::testing::ElementsAre("enter hair"));
  tool->transform().setPosition({3, 0, 0});
  step(3);
  EXPECT_THAT(journal, ::testing::ElementsAre("enter hair", "exit hair"));
}

TEST_F(PhysicsInputTest, ParentMoveCarriesChildCollidersAndStopsAtTimeScaleZero) {
  GameObject* holder = GameObject::create("holder");
  holder->transform().setPosition({-5, 0, 0});
  // The hair keeps its local position of 0 under the holder, so it goes to x = -5 with it, still
  // clear of the tool at -3.
  hair->transform().setParent(&holder->transform(), false);
  // With scaled time stopped, five more frames bring no contact even though the boxes coincide;
  // the enter arrives only once the scale is back at 1.
  engine.time().timeScale = 0.0f;
  holder->transform().setPosition({-3, 0, 0});  // hair now sits on the tool
  step(5);
  EXPECT_TRUE(journal.empty());
  engine.time().timeScale = 1.0f;
  step(2);
  EXPECT_THAT(journal, ::testing::ElementsAre("enter hair"));
}

TEST_F(PhysicsInputTest, DisabledOrDeactivatedColliderInsideSendsExit) {
  tool->transform().setPosition({0, 0, 0});
  step(2);
  hair->getComponent<BoxCollider>()->setEnabled(false);
  step(2);
  // Enabling the collider again without moving it counts as a new contact, hence the second enter
  // before deactivation gives the second exit.
  hair->getComponent<BoxCollider>()->setEnabled(true);
  step(2);
  hair->setActive(false);
  step(2);
  EXPECT_THAT(journal, ::testing::ElementsAre("enter hair", "exit hair", "enter hair", "exit hair"));
}

TEST_F(PhysicsInputTest, RayCastHonoursLayerMaskDistanceAndTriggers) {
  hair->setLayer(8);
  auto& physics = engine.physics();
  const auto hit = physics.raycast({0, 0, -10}, {0, 0, 1}, 100.0f, 1u << 8, false);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), hair);
  // The ray starts at z = -10 and meets the near face at z = -0.5, a distance of 9.5. That is
  // within the limit of 100 but beyond the limit of 5 tried below.
  EXPECT_NEAR(hit->point.z, -0.5f, 1e-4);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4);
  EXPECT_FALSE(physics.raycast({0, 0, -10}, {0, 0, 1}, 5.0f, 1u << 8, false));
  EXPECT_FALSE(physics.raycast({0, 0, -10}, {0, 0, 1}, 100.0f, 1u << 9, false));
  // At x = -3 the ray can meet only the tool, so the last argument alone decides between this miss
  // and the hit that follows.
  EXPECT_FALSE(physics.raycast({-3, 0, -10}, {0, 0, 1}, 100.0f, engine::kAllLayers, false));  // the trigger
  EXPECT_TRUE(physics.raycast({-3, 0, -10}, {0, 0, 1}, 100.0f, engine::kAllLayers, true));
}

TEST_F(PhysicsInputTest, PointerPressOnAColliderReachesItThroughTheMainCamera) {
  GameObject* cam = GameObject::create("cam");
  cam->setTag("MainCamera");
  cam->addComponent<engine::Camera>();
  cam->transform().setPosition({0, 0, -10});
  // The hair needs its own Contact here to hear the mouse hooks; the boxes never touch in this
  // test, so no trigger lines mix in.
  hair->addComponent<Contact>(journal);
  auto& input = engine.input();
  const glm::vec2 centre(engine.screen().width / 2.0f, engine.screen().height / 2.0f);
  input.pointerDown(centre);
  step();
  EXPECT_TRUE(input.getMouseButtonDown(0));
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.getTouch(0).phase, engine::TouchPhase::Began);
  input.pointerMove(centre + glm::vec2(400, 0));  // off the hair: the release still goes to it
  step();
  // The axis reads a tenth of the pixels moved: 400 gives 40.
  EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 40.0f);
  EXPECT_EQ(input.getTouch(0).phase, engine::TouchPhase::Moved);
  input.pointerUp();
  step();
  EXPECT_TRUE(input.getMouseButtonUp(0));
  EXPECT_THAT(journal, ::testing::ElementsAre("mouse down hair", "mouse up hair"));
  step();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(PhysicsInputTest, WidgetsTakePressesTopmostFirstWithDragDeltasAndButtonClicks) {
  GameObject* canvas = GameObject::create("canvas");
  canvas->addComponent<engine::Canvas>();
  // A full-screen pad under a button in the middle; the button is later, so on top.
  GameObject* pad = GameObject::create("pad", canvas);
  auto* padRect = pad->addComponent<engine::RectTransform>();
  padRect->size = {720, 1280};
  pad->addComponent<engine::Image>();
  pad->addComponent<DragPad>(journal);
  GameObject* button = GameObject::create("button", canvas);
  button->addComponent<engine::RectTransform>()->size = {200, 100};
  button->addComponent<engine::Image>();
  int clicks = 0;
  button->addComponent<engine::Button>()->addListener("count", [&] { ++clicks; });

  auto& input = engine.input();
  // Press and release arrive before a single frame runs and must still count as one click. The
  // empty journal shows that the pad underneath heard nothing.
  input.pointerDown({360, 640});
  input.pointerUp();
  step();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(journal.empty());

  input.pointerDown({100, 100});
  step();
  // Two moves inside one frame are delivered as two drags, each measured from the previous point:
  // (100,100) to (130,90) gives 30,-10, then to (140,95) gives 10,5.
  input.pointerMove({130, 90});
  input.pointerMove({140, 95});
  step();
  input.pointerUp();
  step();
  EXPECT_THAT(journal, ::testing::ElementsAre("down", "drag 30,-10", "drag 10,5", "up"));

  // Pressed on the button but released off it: no click. Hidden: the pad takes it.
  input.pointerDown({360, 640});
  input.pointerMove({10, 10});
  input.pointerUp();
  step();
  EXPECT_EQ(clicks, 1);
  button->setActive(false);
  input.pointerDown({360, 640});
  input.pointerUp();
  step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(journal.back(), "up");
}

TEST_F(PhysicsInputTest, AnAdViewOverTheCanvasesTakesThePressWholeAndTheGameHearsNothingOfIt) {
  GameObject* canvas = GameObject::create("canvas");
  canvas->addComponent<engine::Canvas>();
  // A button low on the screen, half under a strip along the bottom edge.
  GameObject* button = GameObject::create("button", canvas);
  auto* rect = button->addComponent<engine::RectTransform>();
  // Anchored to the middle of the bottom edge and raised by 100, the button spans y from 50 to
  // 150, so a strip up to 112 hides its lower part and leaves 130 reachable.
  rect->anchor = {0.5f, 0.0f};
  rect->position = {0, 100};
  rect->size = {300, 100};
  button->addComponent<engine::Image>();
  int clicks = 0;
  button->addComponent<engine::Button>()->addListener("count", [&] { ++clicks; });
  std::vector<glm::vec2> adPresses;
  auto& input = engine.input();
  // The first callback names what covers a point, an empty view meaning nothing does; the second
  // receives the presses that land on the cover.
  input.setCover([](const glm::vec2& p) { return p.y < 112.0f ? std::string_view("the banner ad") : std::string_view(); },
                 [&](const glm::vec2& p) { adPresses.push_back(p); });

  // Under the strip: the ad hears the press, the button neither it nor its release, and the
  // pointer reads as up all the while.
  EXPECT_EQ(input.coverAt({360, 80}), "the banner ad");
  EXPECT_EQ(input.widgetAt({360, 80}), nullptr);
  input.pointerDown({360, 80});
  step();
  EXPECT_FALSE(input.getMouseButton(0));
  EXPECT_EQ(input.pressedWidgetHandler(), nullptr);
  // The pointer leaves the strip and is released over the visible part of the button. Where the
  // press began decides, so there is no click, and neither the move nor the release counts as
  // another ad press.
  input.pointerMove({360, 130});
  input.pointerUp();
  step();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(adPresses.size(), 1u);
  EXPECT_FALSE(input.getMouseButtonUp(0));

  // The part of the button above the strip still takes a tap.
  EXPECT_TRUE(input.coverAt({360, 130}).empty());
  input.pointerDown({360, 130});
  input.pointerUp();
  step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(adPresses.size(), 1u);
}
