#pragma once
#include <memory>

#include "platform/engine/Component.h"

namespace engine {
class Material;
}

namespace render {

// The sky a camera clears to: a camera carrying an enabled sky with a material fills its
// background with it instead of its plain background colour.
class Skybox : public engine::Behaviour {
public:
  std::shared_ptr<engine::Material> material;  // how the sky looks ("_Color" at the horizon, "_SkyTint" above)
};

}  // namespace render
