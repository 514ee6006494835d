/*
 * Registers Skybox with the engine's reflection by name, without any fields.
 */
#include "render/Skybox.h"

#include "platform/engine/Reflection.h"

namespace render {

static const bool registered = engine::reflect::type<Skybox>("Skybox").done();

}  // namespace render
