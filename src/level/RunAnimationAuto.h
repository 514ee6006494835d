#pragma once
#include "platform/engine/Component.h"

namespace engine {
class Animator;
}

// The customer's idle loop: sit, watch, talk, three seconds each, for as long as it lives.
class RunAnimationAuto : public engine::Behaviour {
public:
  engine::Ref<engine::Animator> animator;  // the animator on this object, taken at start

  // Takes the animator and starts the loop.
  void start() override;
  // Shown again after being hidden (set-up and the cut-scenes hide the customer, which stops
  // its routines): the loop starts over, as it runs for as long as the customer lives.
  void onEnable() override;
  // Sit only.
  void OnlySitCall();
  // Sit and watch.
  void SitWatchCall();
  // Sit and talk.
  void SitTalkCall();

private:
  // Sit, watch, talk, three seconds each, over and over.
  engine::Routine AnimationDelay();

  bool started_ = false;  // start has run, so an enable means shown again
};
