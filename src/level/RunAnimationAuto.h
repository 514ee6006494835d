#pragma once
#include "platform/engine/Component.h"

namespace engine {
class Animator;
}

// The customer's idle loop: sit, watch, talk, three seconds each, for as long as it lives.
class RunAnimationAuto : public engine::Behaviour {
public:
  engine::Ref<engine::Animator> animator;  // the animator on this object, taken at start

  void start() override;
  void OnlySitCall();
  void SitWatchCall();
  void SitTalkCall();

private:
  engine::Routine AnimationDelay();
};
