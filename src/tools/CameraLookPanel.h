#pragma once
#include <array>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/packages/camerarig/LookAxisSource.h"

// The on-screen drag pad that turns the salon's orbiting camera: a drag moves the smoothed
// look direction toward the drag's direction; the tool's handle locks it while a tool is held.
class CameraLookPanel : public engine::Behaviour, public rig::LookAxisSource {
public:
  static constexpr float kRestingReset = 2.0f;  // seconds after a still finger the look stops

  glm::vec2 outputVector{0.0f};  // the smoothed look direction
  bool isTouching = false;       // a finger is down on the panel
  engine::Touch lastTouch{};     // the last touch read in a physics step
  int trackedFingerId = 0;       // the finger that pressed the panel
  float speed = 5.0f;            // smoothing rate per second
  bool canRotate = true;         // drags count only while true; the tool's handle clears it
  float Value_x = 0.0f;          // where MoveCamera steers the look, x
  float Value_y = 0.0f;          // where MoveCamera steers the look, y

  // Sets the look direction.
  void setOutput(const glm::vec2& output) { outputVector = output; }
  // The look direction.
  glm::vec2 output() const { return outputVector; }
  glm::vec2 lookAxes() const override { return outputVector; }

  // Steers the look toward (Value_x, Value_y); for a control to call.
  void MoveCamera();

  bool wantsUiPointer() const override { return true; }
  // A press counts as a drag, then the pressing finger is followed.
  void onPointerDown(const engine::PointerEventData& event) override;
  // A drag pulls the look toward the drag's direction.
  void onDrag(const engine::PointerEventData& event) override;
  // Letting go stops the look at once.
  void onPointerUp(const engine::PointerEventData& event) override;
  // Reads the touches; a followed finger that rests still stops the look a little later.
  void fixedUpdate() override;
  // Runs the look stops that have come due.
  void update() override;
  // Pending look stops go with the panel.
  void onDisable() override;

private:
  // Stops the look kRestingReset seconds of game time from now; earlier ones still run.
  void ResetOutputLater();

  // Due times of the pending stops, oldest first, in a ring: a resting finger adds one every
  // physics step, so 2 s hold at most 100 of them and nothing is allocated while it rests.
  std::array<double, 128> resetsDue_{};  // game times the look stops at
  std::size_t resetsHead_ = 0;            // oldest pending stop
  std::size_t resetsCount_ = 0;           // pending stops
};
