/*
 * Sets the main material in slot 0 and registers both renderer types for reflection during static
 * initialization.
 */
#include "platform/engine/Renderer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Reflection.h"

namespace engine {

void Renderer::setMaterial(std::shared_ptr<Material> m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials[0] = std::move(m);
}

// Order matters: base<Renderer>() looks up Renderer immediately, so it must already be registered.
static const bool registered = reflect::type<Renderer>("Renderer").done() &&
                               reflect::type<MeshRenderer>("MeshRenderer").base<Renderer>().done();

}  // namespace engine
