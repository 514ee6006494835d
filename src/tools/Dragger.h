#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

class CameraLookPanel;
class MoverScript;

// The tool's drag handle: a press takes the tool, letting go puts it back, and its trigger
// tells the mover when the tool is within range of the customer's head.
class Dragger : public engine::Behaviour {
public:
  engine::Ref<MoverScript> mscript;      // the mover told about holding and range
  engine::Ref<CameraLookPanel> cRotator; // the camera look panel, locked while the tool is held
  glm::vec3 startMousePos{0.0f};         // the finger's world point at the grab

  // The finger takes the handle.
  void onMouseDown() override;
  // The finger lets the handle go.
  void onMouseUp() override;
  // The head comes within range.
  void onTriggerEnter(engine::Collider& other) override;
  // The head goes out of range.
  void onTriggerExit(engine::Collider& other) override;

private:
  // Plays one of the razor's clips when the razor is the tool in hand.
  static void playRazorClip(const char* clip);

  bool pressRefused_ = false;  // the last press was a button's, so its release is not ours either
};
