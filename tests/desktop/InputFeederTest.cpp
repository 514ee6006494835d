// The window's mouse and fingers as the game's finger and touches.
#include <gtest/gtest.h>

#include <SDL.h>

#include "../engine/EngineFixture.h"
#include "desktop/InputFeeder.h"
#include "platform/device/BackKey.h"
#include "platform/engine/Input.h"
#include "platform/engine/UI.h"

using engine::GameObject;

namespace {

constexpr int kWidth = 1280, kHeight = 720;  // picture pixels

class InputFeederTest : public EngineTest {
protected:
  InputFeederTest() {
    engine.screen() = engine::Screen{kWidth, kHeight};
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<engine::Canvas>();
    // A button in the top left quarter of the screen: pixels 0..640 across, 360..720 up.
    GameObject* go = GameObject::create("Button", canvas);
    auto* rect = go->addComponent<engine::RectTransform>();
    rect->anchor = {0.25f, 0.75f};
    rect->size = glm::vec2(640.0f, 360.0f) / 0.5625f;  // a 720 x 1280 layout fitted into 1280 x 720
    go->addComponent<engine::Image>();
    go->addComponent<engine::Button>()->addListener("Test.Press", [this] { ++presses; });
  }

  static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  void feed(const SDL_Event& e, float pixelsPerPoint = 1.0f) {
    feeder.handle(e, engine.input(), kWidth, kHeight, pixelsPerPoint);
  }

  InputFeeder feeder;  // under test
  int presses = 0;     // button clicks heard
};

TEST_F(InputFeederTest, MouseIsTheFingerWithTheOriginAtTheLowerLeft) {
  feed(mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
  step();
  EXPECT_TRUE(engine.input().getMouseButtonDown(0));
  EXPECT_EQ(engine.input().mousePosition(), glm::vec2(100.0f, 670.0f));
  feed(mouse(SDL_MOUSEMOTION, 140, 60));
  step();
  EXPECT_FLOAT_EQ(engine.input().getAxis("Mouse X"), 4.0f);
  EXPECT_TRUE(engine.input().getMouseButton(0));
  feed(mouse(SDL_MOUSEBUTTONUP, 150, 60));
  step();
  EXPECT_TRUE(engine.input().getMouseButtonUp(0));
  // Pressed and released over the button in the top left: it ran its handler once.
  EXPECT_EQ(presses, 1);

  // On a dense screen window points are scaled to picture pixels.
  feed(mouse(SDL_MOUSEBUTTONDOWN, 100, 50), 2.0f);
  step();
  EXPECT_EQ(engine.input().mousePosition(), glm::vec2(200.0f, 620.0f));
}

TEST_F(InputFeederTest, FingersBecomeThePointerAndTouchesOfTheirOwn) {
  feed(finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
  // A second finger, and the mouse events the system makes up from touches, which are ignored.
  feed(finger(SDL_FINGERDOWN, 91, 0.75f, 0.5f));
  feed(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
  step();
  ASSERT_EQ(engine.input().touchCount(), 2);
  EXPECT_EQ(engine.input().getTouch(0).fingerId, 0);
  EXPECT_EQ(engine.input().getTouch(0).position, glm::vec2(320.0f, 540.0f));
  EXPECT_GT(engine.input().getTouch(1).fingerId, 0);
  EXPECT_EQ(engine.input().getTouch(1).phase, engine::TouchPhase::Began);
  EXPECT_EQ(engine.input().mousePosition(), glm::vec2(320.0f, 540.0f));

  feed(finger(SDL_FINGERMOTION, 91, 0.8f, 0.5f));
  step();
  EXPECT_EQ(engine.input().getTouch(1).phase, engine::TouchPhase::Moved);
  feed(finger(SDL_FINGERUP, 91, 0.8f, 0.5f));
  step();
  EXPECT_EQ(engine.input().getTouch(1).phase, engine::TouchPhase::Ended);
  step();
  EXPECT_EQ(engine.input().touchCount(), 1);

  // While a finger is the pointer the mouse cannot take it.
  feed(mouse(SDL_MOUSEBUTTONDOWN, 1000, 600));
  feed(finger(SDL_FINGERUP, 77, 0.25f, 0.25f));
  step();
  EXPECT_TRUE(engine.input().getMouseButtonUp(0));
  EXPECT_EQ(presses, 1);
  // The freed finger id is handed out again.
  feed(finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
  feed(finger(SDL_FINGERDOWN, 6, 0.2f, 0.1f));
  step();
  ASSERT_EQ(engine.input().touchCount(), 2);
  EXPECT_EQ(engine.input().getTouch(1).fingerId, 1);
}

}  // namespace

// Escape (and Android's own Back) is the phone's Back key: one press each, a held key's
// repeats none; other keys are not the feeder's.
TEST_F(InputFeederTest, EscapeIsTheBackKeyOncePerPress) {
  device::BackKey::reset();
  InputFeeder feeder;
  const auto key = [](SDL_Keycode sym, Uint8 repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
  };
  EXPECT_TRUE(feeder.handle(key(SDLK_ESCAPE, 0), engine.input(), kWidth, kHeight, 1.0f));
  EXPECT_FALSE(feeder.handle(key(SDLK_ESCAPE, 1), engine.input(), kWidth, kHeight, 1.0f));
  EXPECT_TRUE(feeder.handle(key(SDLK_AC_BACK, 0), engine.input(), kWidth, kHeight, 1.0f));
  EXPECT_FALSE(feeder.handle(key(SDLK_a, 0), engine.input(), kWidth, kHeight, 1.0f));
  EXPECT_TRUE(device::BackKey::take());
  EXPECT_TRUE(device::BackKey::take());
  EXPECT_FALSE(device::BackKey::take());
}
