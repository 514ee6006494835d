#pragma once
#include "platform/engine/Component.h"

namespace engine {
class Image;
}

namespace shine {

// A glint that sweeps across a widget again and again while the component is enabled: a
// bright band (an image the scene gives) slides from the widget's left edge to its right,
// rests, and starts over. Disabled, the band is hidden.
class ShineEffect : public engine::Behaviour {
public:
  engine::Ref<engine::Image> band;  // the glint, a child widget of the shining one
  float sweepSeconds = 0.8f;        // time to cross the widget
  float restSeconds = 1.2f;         // pause between sweeps
  float width = 100.0f;             // layout units the band travels (the widget's width)
  float centreX = 0.0f;             // the band's offset at the middle of its sweep (the widget's centre)

  void onEnable() override;
  void onDisable() override;
  void update() override;

private:
  float phase_ = 0.0f;    // seconds into the current sweep and rest
};

}  // namespace shine
