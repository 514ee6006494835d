/*
 * Plays a timed cover on an object made just for it. start creates the object and copies the
 * profile in, update advances elapsed in game time, and coverage derives the strength from elapsed
 * alone, so it can be read at any moment.
 */
#include "platform/packages/transitions/ScreenTransition.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

namespace transition {

float ScreenTransition::coverage() const {
  const TransitionProfile& p = profile;
  if (elapsed < p.fadeIn) return p.fadeIn > 0 ? elapsed / p.fadeIn : 1.0f;
  if (elapsed < p.fadeIn + p.hold) return 1.0f;
  // With the default 0.4, 0.2 and 0.4 seconds, elapsed 0.7 gives out = 0.1 and a strength of 0.75.
  const float out = elapsed - p.fadeIn - p.hold;
  if (out < p.fadeOut) return p.fadeOut > 0 ? 1.0f - out / p.fadeOut : 0.0f;
  return 0.0f;
}

void ScreenTransition::update() {
  elapsed += float(engine::Engine::current().time().deltaTime);
  // The object outlives finished() turning true by kLinger, after which pointers returned by start
  // must not be used.
  if (elapsed >= profile.fadeIn + profile.hold + profile.fadeOut + kLinger) engine::GameObject::destroy(&gameObject());
}

ScreenTransition* ScreenTransition::start(const TransitionProfile& profile) {
  engine::GameObject* go = engine::GameObject::create("ScreenTransition");
  auto* t = go->addComponent<ScreenTransition>();
  t->profile = profile;
  return t;
}

static const bool registered =
    engine::reflect::type<ScreenTransition>("ScreenTransition")
        .field("elapsed", &ScreenTransition::elapsed)
        .property("coverage", [](ScreenTransition& t) { return engine::reflect::formatNumber(t.coverage()); })
        .done();

}  // namespace transition
