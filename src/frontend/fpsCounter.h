#pragma once
#include "platform/engine/Component.h"

namespace engine {
class Text;
}

// A frame-rate readout that follows the player through every scene: a smoothed rate shown
// each frame and logged once a second, with an error line in those seconds when it is below 20.
class fpsCounter : public engine::Behaviour {
public:
  float deltatime = 0.0f;            // smoothed real frame time, seconds; starts at 0
  engine::Ref<engine::Text> FPSTXT;  // where the readout shows

  // Keeps this readout across scenes; every copy counts on its own.
  void start() override;
  // Smooths the frame time and reports the rate.
  void update() override;

private:
  double sinceReport_ = 0.0;  // real seconds since the rate was last logged
};
