#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

union SDL_Event;
namespace engine {
class Input;
}

// Turns SDL's mouse and touch events into the engine's pointer and touches, and Escape (or
// Android's Back) into the phone's Back key: the left mouse button is the finger; on a touch screen the first finger down is the pointer and every
// other finger a touch of its own id, so that two-finger checks see two fingers. Positions
// become screen pixels with the origin at the lower left.
class InputFeeder {
public:
  // Feeds one event to `input` for a picture of `width` x `height` pixels with
  // `pixelsPerPoint` picture pixels per window pixel; true when it was a pointer, touch or Back event.
  bool handle(const SDL_Event& event, engine::Input& input, int width, int height, float pixelsPerPoint);
  // Where the mouse or the pointer finger is, screen pixels from the lower left.
  const glm::vec2& pointer() const { return pointer_; }

private:
  static constexpr std::int64_t kNoFinger = INT64_MIN;  // no finger

  // The small id a touch finger goes by, made on its first touch; -1 when none is free.
  int fingerSlot(std::int64_t finger, bool make);

  glm::vec2 pointer_{-1.0f};                     // last pointer position
  bool mouseDown_ = false;                       // the left button is held
  std::int64_t pointerFinger_ = kNoFinger;       // the touch finger acting as the pointer
  std::vector<std::int64_t> fingers_ = std::vector<std::int64_t>(10, kNoFinger);  // SDL finger per touch id - 1
};
