#pragma once
#include "platform/engine/Component.h"

namespace rig {

class FreeLook;

// Hands a look-axis source's two axes (an on-screen drag pad) to a free-look orbit each frame.
class TouchInputFeeder : public engine::Behaviour {
public:
  engine::Ref<engine::Component> source;  // a component that is a LookAxisSource
  engine::Ref<FreeLook> freeLook;         // the orbit that takes the axes
  float gainX = 1.0f;                     // scale of the x axis
  float gainY = 1.0f;                     // scale of the y axis

  // Passes the axes on; without a source the orbit stands still.
  void update() override;
};

}  // namespace rig
