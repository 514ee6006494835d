/*
 * Turns pointer drags into a smoothed look direction, which the camera rig reads through lookAxes.
 * Pointer events move or clear outputVector directly. Physics steps watch the pressing finger and
 * queue a delayed stop whenever it is not moving, and update clears the look when a queued stop
 * comes due.
 */
#include "tools/CameraLookPanel.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "tools/ToolMath.h"

// Closes the same fraction k of the remaining gap on both axes: with k = 0.1, a look of 0 steered
// to 1 becomes 0.1. Unlike onDrag, it does not look at canRotate.
void CameraLookPanel::MoveCamera() {
  const float k = toolmath::smoothing(speed, float(engine::Engine::current().time().deltaTime));
  outputVector.x += (Value_x - outputVector.x) * k;
  outputVector.y += (Value_y - outputVector.y) * k;
}

void CameraLookPanel::onPointerDown(const engine::PointerEventData& event) {
  onDrag(event);
  trackedFingerId = lastTouch.fingerId;
  isTouching = true;
}

void CameraLookPanel::onDrag(const engine::PointerEventData& event) {
  if (!canRotate) return;
  const float length = glm::length(event.delta);
  // Only the direction of the drag counts, not its speed: (3, 4) becomes (0.6, 0.8). A near-zero
  // drag would divide by almost nothing, so it pulls the look toward zero instead.
  const glm::vec2 direction = length > 1e-5f ? event.delta / length : glm::vec2(0.0f);
  outputVector += (direction - outputVector) * toolmath::smoothing(speed, float(engine::Engine::current().time().deltaTime));
}

void CameraLookPanel::onPointerUp(const engine::PointerEventData&) {
  isTouching = false;
  outputVector = glm::vec2(0.0f);
}

void CameraLookPanel::fixedUpdate() {
  const engine::Input& input = engine::Engine::current().input();
  for (int i = 0; i < input.touchCount(); ++i) {
    lastTouch = input.getTouch(i);
    if (isTouching && lastTouch.fingerId == trackedFingerId && lastTouch.phase != engine::TouchPhase::Moved)
      ResetOutputLater();
  }
}

void CameraLookPanel::update() {
  const double now = engine::Engine::current().time().time;
  // Due times are queued in rising order, so checking the oldest is enough. The small margin
  // absorbs rounding between the two clocks, and one frame may run several stops.
  while (resetsCount_ > 0 && resetsDue_[resetsHead_] <= now + 1e-9) {
    outputVector = glm::vec2(0.0f);
    resetsHead_ = (resetsHead_ + 1) % resetsDue_.size();
    --resetsCount_;
  }
}

// Emptying the ring needs only its counters; old times left in the array are not read again.
void CameraLookPanel::onDisable() { resetsHead_ = resetsCount_ = 0; }

void CameraLookPanel::ResetOutputLater() {
  // Called from a physics step: the wait counts from that step's time.
  const double due = engine::Engine::current().time().fixedTime + kRestingReset;
  if (resetsCount_ == resetsDue_.size()) return;  // cannot fill at 50 steps a second
  // The next free slot wraps round the end: with the head at 120 and 10 pending, it is 130 % 128 =
  // 2.
  resetsDue_[(resetsHead_ + resetsCount_) % resetsDue_.size()] = due;
  ++resetsCount_;
}

static const bool registered = engine::reflect::type<CameraLookPanel>("CameraLookPanel")
                                   .field("outputVector", &CameraLookPanel::outputVector)
                                   .field("isTouching", &CameraLookPanel::isTouching)
                                   .field("trackedFingerId", &CameraLookPanel::trackedFingerId)
                                   .field("speed", &CameraLookPanel::speed)
                                   .field("canRotate", &CameraLookPanel::canRotate)
                                   .field("Value_x", &CameraLookPanel::Value_x)
                                   .field("Value_y", &CameraLookPanel::Value_y)
                                   .op("MoveCamera", &CameraLookPanel::MoveCamera)
                                   .done();
