/*
 * Looks up material properties by name in four separate maps; a name that was never set gives zero
 * or a null pointer and adds no entry.
 */
#include "platform/engine/Material.h"

namespace engine {

glm::vec4 Material::getColor(std::string_view property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? glm::vec4(0.0f) : it->second;
}

float Material::getFloat(std::string_view property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

std::shared_ptr<Texture> Material::getTexture(std::string_view property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

std::shared_ptr<RenderTexture> Material::getRenderTexture(std::string_view property) const {
  auto it = renderTextures_.find(property);
  return it == renderTextures_.end() ? nullptr : it->second;
}

// True when at least one map holds the name; a texture set to null still counts, because only the
// key is checked.
bool Material::hasProperty(std::string_view property) const {
  return colors_.count(property) || floats_.count(property) || textures_.count(property) ||
         renderTextures_.count(property);
}

}  // namespace engine
