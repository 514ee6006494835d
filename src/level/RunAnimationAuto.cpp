/*
 * Cycles an animator through three seated poses by switching three boolean parameters, with one
 * coroutine doing the timing. The loop starts in start and is started afresh by each later enable.
 */
#include "level/RunAnimationAuto.h"

#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

void RunAnimationAuto::start() {
  animator = gameObject().getComponent<engine::Animator>();
  started_ = true;
  startRoutine(AnimationDelay());
}

void RunAnimationAuto::onEnable() {
  // An enable that comes before start has no animator yet, and start will launch the loop itself.
  if (!started_) return;
  // Switching the component alone off and on leaves its loop running: never two at once.
  stopAllRoutines();
  startRoutine(AnimationDelay());
}

void RunAnimationAuto::OnlySitCall() {
  if (!animator) return;
  // The other two flags are cleared before the wanted one is set, so these calls never leave two
  // poses requested together.
  animator->setBool("SitWatch", false);
  animator->setBool("SitTalk", false);
  animator->setBool("OnlySit", true);
}

void RunAnimationAuto::SitWatchCall() {
  if (!animator) return;
  animator->setBool("OnlySit", false);
  animator->setBool("SitTalk", false);
  animator->setBool("SitWatch", true);
}

void RunAnimationAuto::SitTalkCall() {
  if (!animator) return;
  animator->setBool("OnlySit", false);
  animator->setBool("SitWatch", false);
  animator->setBool("SitTalk", true);
}

// Sit, watch, talk, every 3 s of game time, over and over.
engine::Routine RunAnimationAuto::AnimationDelay() {
  // A round takes nine seconds: sit at 0, watch at 3, talk at 6, sit again at 9. Without an
  // animator the calls do nothing and the timing runs on.
  for (;;) {
    OnlySitCall();
    co_await engine::waitForSeconds(3.0);
    SitWatchCall();
    co_await engine::waitForSeconds(3.0);
    SitTalkCall();
    co_await engine::waitForSeconds(3.0);
  }
}

static const bool registered = engine::reflect::type<RunAnimationAuto>("RunAnimationAuto")
                                   .field("animator", &RunAnimationAuto::animator)
                                   .op("OnlySitCall", &RunAnimationAuto::OnlySitCall)
                                   .op("SitWatchCall", &RunAnimationAuto::SitWatchCall)
                                   .op("SitTalkCall", &RunAnimationAuto::SitTalkCall)
                                   .done();
