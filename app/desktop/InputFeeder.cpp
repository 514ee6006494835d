/*
 * Translates SDL key, mouse and finger events into calls on the engine's input, flipping y so that
 * it grows upwards. Mouse and touch share one pointer, and whichever takes it first keeps it until
 * release. Fingers that come while it is taken go through a table of slots, which gives each a
 * small id until it lifts.
 */
#include "desktop/InputFeeder.h"

#include <SDL.h>

#include "platform/device/BackKey.h"
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"

bool InputFeeder::handle(const SDL_Event& event, engine::Input& input, int width, int height, float pixelsPerPoint) {
  const float w = float(width), h = float(height);
  const float scale = pixelsPerPoint;
  // Mouse positions come in window points, so they are scaled before the flip: at 2 pixels per
  // point and height 1200, y 100 becomes 1000.
  const auto mouseAt = [&](int x, int y) { return glm::vec2(float(x) * scale, h - float(y) * scale); };
  // Finger positions come as shares of the window, 0 to 1, so they need no pixel scale.
  const auto fingerAt = [&](float x, float y) { return glm::vec2(x * w, (1.0f - y) * h); };

  switch (event.type) {
    case SDL_KEYDOWN:
      // Escape is the phone's Back key; Android's own Back comes as the browser-back key.
      if (event.key.repeat || (event.key.keysym.sym != SDLK_ESCAPE && event.key.keysym.sym != SDLK_AC_BACK)) return false;
      device::BackKey::press();
      return true;
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report a touch as a mouse event; taking both would press twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || pointerFinger_ != kNoFinger)
        return false;
      pointer_ = mouseAt(event.button.x, event.button.y);
      mouseDown_ = true;
      input.pointerDown(pointer_);
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || pointerFinger_ != kNoFinger) return false;
      pointer_ = mouseAt(event.motion.x, event.motion.y);
      input.pointerMove(pointer_);
      return true;
    case SDL_MOUSEBUTTONUP:
      // A release counts only if its press was taken, so pointerUp always follows a pointerDown.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) return false;
      pointer_ = mouseAt(event.button.x, event.button.y);
      mouseDown_ = false;
      // The move goes first so that the release happens at the final position.
      input.pointerMove(pointer_);
      input.pointerUp();
      return true;
    case SDL_FINGERDOWN: {
      const glm::vec2 at = fingerAt(event.tfinger.x, event.tfinger.y);
      if (pointerFinger_ == kNoFinger && !mouseDown_) {
        pointerFinger_ = event.tfinger.fingerId;
        pointer_ = at;
        input.pointerDown(at);
      } else if (const int id = fingerSlot(event.tfinger.fingerId, true); id > 0) {
        input.touch(id, engine::TouchPhase::Began, at);
      }
      return true;
    }
    case SDL_FINGERMOTION: {
      const glm::vec2 at = fingerAt(event.tfinger.x, event.tfinger.y);
      if (event.tfinger.fingerId == pointerFinger_) {
        pointer_ = at;
        input.pointerMove(at);
      } else if (const int id = fingerSlot(event.tfinger.fingerId, false); id > 0) {
        input.touch(id, engine::TouchPhase::Moved, at);
      }
      return true;
    }
    case SDL_FINGERUP: {
      const glm::vec2 at = fingerAt(event.tfinger.x, event.tfinger.y);
      if (event.tfinger.fingerId == pointerFinger_) {
        pointerFinger_ = kNoFinger;
        pointer_ = at;
        input.pointerMove(at);
        input.pointerUp();
      } else if (const int id = fingerSlot(event.tfinger.fingerId, false); id > 0) {
        input.touch(id, engine::TouchPhase::Ended, at);
        // Freed only after Ended is sent; the next new finger may then reuse the id.
        fingers_[std::size_t(id - 1)] = kNoFinger;
      }
      return true;
    }
    default: return false;
  }
}

int InputFeeder::fingerSlot(std::int64_t finger, bool make) {
  // Look through all slots for the finger before taking a free one: an earlier slot may have
  // emptied since, and the finger would get a second id.
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == finger) return int(i) + 1;
  if (!make) return -1;
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == kNoFinger) {
      fingers_[i] = finger;
      return int(i) + 1;
    }
  // All ten slots are held; callers then send nothing for this finger.
  return -1;
}
