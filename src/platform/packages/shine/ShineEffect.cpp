/*
 * Runs a clock through a sweep and a rest, and places the band image from it. Enabling rewinds the
 * clock and activates the band's object, update moves the band and switches its image off for the
 * rest, and disabling deactivates the object.
 */
#include "platform/packages/shine/ShineEffect.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/UI.h"

namespace shine {

void ShineEffect::onEnable() {
  phase_ = 0.0f;
  if (band) band->gameObject().setActive(true);
}

void ShineEffect::onDisable() {
  if (band) band->gameObject().setActive(false);
}

void ShineEffect::update() {
  if (!band) return;
  const float cycle = sweepSeconds + restSeconds;
  // Unscaled time keeps the glint moving when game time is slowed or stopped.
  phase_ += float(engine::Engine::current().time().unscaledDeltaTime);
  // Subtracting keeps the surplus: with a 2.0 second cycle, 2.1 becomes 0.1. The guard stops a
  // zero cycle from looping forever.
  if (cycle > 0.0f)
    while (phase_ >= cycle) phase_ -= cycle;
  const float t = sweepSeconds > 0.0f ? phase_ / sweepSeconds : 1.0f;
  engine::RectTransform* rect = band->rectTransform();
  if (!rect) return;
  const bool sweeping = t < 1.0f;
  if (band->enabled() != sweeping) band->setEnabled(sweeping);
  // With width 100 and centreX 0, t = 0.25 puts the band at -25.
  rect->position.x = centreX + (t - 0.5f) * width;
}

static const bool registered = engine::reflect::type<ShineEffect>("ShineEffect")
                                   .field("band", &ShineEffect::band)
                                   .field("sweepSeconds", &ShineEffect::sweepSeconds)
                                   .done();

}  // namespace shine
