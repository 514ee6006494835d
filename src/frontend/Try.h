#pragma once
#include "platform/engine/Component.h"

// Keeps its object under the pointer, in screen pixels at depth 0.
class Try : public engine::Behaviour {
public:
  // Moves the object to where the pointer is.
  void update() override;
};
