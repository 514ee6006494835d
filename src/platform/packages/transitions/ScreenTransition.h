#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace transition {

// How a screen transition looks: a colour that fades in, holds and fades out.
struct TransitionProfile {
  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};  // cover colour at full strength
  float fadeIn = 0.4f;                      // seconds to full cover
  float hold = 0.2f;                        // seconds at full cover
  float fadeOut = 0.4f;                     // seconds back to clear
};

// A running transition: a full-screen cover whose strength follows its profile in game time.
// It loads no scene and removes its object one second after it ends.
class ScreenTransition : public engine::Behaviour {
public:
  static constexpr float kLinger = 1.0f;  // seconds kept after the end

  TransitionProfile profile;  // what is played
  float elapsed = 0.0f;       // seconds since the start

  // Cover strength now, 0..1 (the front end draws the colour with this alpha).
  float coverage() const;
  bool finished() const { return elapsed >= profile.fadeIn + profile.hold + profile.fadeOut; }
  void update() override;

  // Starts a transition with `profile` on a new object of its own.
  static ScreenTransition* start(const TransitionProfile& profile);
};

}  // namespace transition
