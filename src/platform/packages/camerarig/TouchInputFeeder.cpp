/*
 * Scales a source's look axes into a FreeLook's inputX and inputY, which that orbit reads in its
 * own update().
 */
#include "platform/packages/camerarig/TouchInputFeeder.h"

#include "platform/engine/Reflection.h"
#include "platform/packages/camerarig/FreeLook.h"
#include "platform/packages/camerarig/LookAxisSource.h"

namespace rig {

void TouchInputFeeder::update() {
  FreeLook* orbit = freeLook.get();
  if (!orbit) return;
  // A null source, or a component of another type, casts to null and so reads as zero.
  const auto* axes = dynamic_cast<const LookAxisSource*>(source.get());
  const glm::vec2 look = axes && source->isActiveAndEnabled() ? axes->lookAxes() : glm::vec2(0.0f);
  // Written even when zero, because FreeLook does not clear its inputs and would go on turning.
  orbit->inputX = look.x * gainX;
  orbit->inputY = look.y * gainY;
}

static const bool registered = engine::reflect::type<TouchInputFeeder>("TouchInputFeeder")
                                   .field("source", &TouchInputFeeder::source)
                                   .field("freeLook", &TouchInputFeeder::freeLook)
                                   .field("gainX", &TouchInputFeeder::gainX)
                                   .field("gainY", &TouchInputFeeder::gainY)
                                   .done();

}  // namespace rig
