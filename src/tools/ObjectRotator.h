#pragma once
#include "platform/engine/Component.h"

// Turns the object that carries it about its own up axis while the pointer is held and moved
// sideways (the required-look model on its pedestal).
class ObjectRotator : public engine::Behaviour {
public:
  float rotationSpeed = 5.0f;  // degrees a second per unit of the horizontal pointer axis

  // Turns with the pointer while it is held.
  void update() override;
  // One turning step of `input` units of the pointer axis.
  void RotateObjectBasedOnInput(float input);
};
