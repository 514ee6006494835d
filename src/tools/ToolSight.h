#pragma once
#include "platform/engine/Component.h"

namespace engine {
class GameObject;
}
class MoverScript;

// Keeps the tool in hand turned to the player's eye. Its working end sits where the mover puts
// the tool; the tool's contact reaches along the line of sight through that end, so whatever
// is drawn under the end is what the tool works, on the crown as on the cheek, and the model
// leans the same way over every part of the head, its end clear of the finger. While the tool
// is held within range of the head a small ring marks where its next contact lands.
class ToolSight : public engine::Behaviour {
public:
  engine::Ref<MoverScript> mover;          // the camera that sees the tool, and whether it is held in range
  engine::Ref<engine::GameObject> marker;  // the ring drawn over the working end

  // Turned before each physics step reads the contact.
  void fixedUpdate() override;
  // Turned again, and the ring shown or hidden, before the frame is drawn.
  void lateUpdate() override;
  // A tool put away takes its ring with it.
  void onDisable() override;

private:
  // Points the tool's forward axis along the eye's ray through its working end.
  void face();
};
