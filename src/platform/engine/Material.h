/*
 * Keeps a surface's settings in name-to-value maps, one per value type, so the same name can hold
 * a colour and a float without a clash. Setters insert or overwrite, while getters leave the maps
 * untouched and return a default for a missing name. The shortcuts for the main colour and texture
 * go through the same maps, so both routes see the same value.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

// Forward declarations are enough here because the maps hold only shared pointers to these types.
class Texture;
class RenderTexture;

// Surface settings of a renderer: a shader name and named colour, texture and float
// properties ("_Color", "_MainTex", "_DissolveAmount", ...).
class Material {
public:
  explicit Material(std::string name = "Material", std::string shader = "Standard")
      : name(std::move(name)), shader(std::move(shader)) {}

  std::string name;    // asset name
  std::string shader;  // which shading the renderer uses

  glm::vec4 color() const { return getColor("_Color"); }
  void setColor(const glm::vec4& c) { setColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
  void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_MainTex", std::move(t)); }

  glm::vec4 getColor(std::string_view property) const;
  void setColor(std::string_view property, const glm::vec4& c) { colors_[std::string(property)] = c; }
  float getFloat(std::string_view property) const;
  void setFloat(std::string_view property, float v) { floats_[std::string(property)] = v; }
  std::shared_ptr<Texture> getTexture(std::string_view property) const;
  void setTexture(std::string_view property, std::shared_ptr<Texture> t) { textures_[std::string(property)] = std::move(t); }
  std::shared_ptr<RenderTexture> getRenderTexture(std::string_view property) const;
  void setRenderTexture(std::string_view property, std::shared_ptr<RenderTexture> t) {
    renderTextures_[std::string(property)] = std::move(t);
  }
  bool hasProperty(std::string_view property) const;

  const std::map<std::string, glm::vec4, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

private:
  // std::less<> lets a lookup search with a string_view without building a string. A new material
  // starts with opaque white under "_Color", whereas a colour that was never set reads as zero,
  // alpha included.
  std::map<std::string, glm::vec4, std::less<>> colors_{{"_Color", glm::vec4(1.0f)}};  // colour properties
  std::map<std::string, float, std::less<>> floats_;                                     // float properties
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;                 // texture properties
  std::map<std::string, std::shared_ptr<RenderTexture>, std::less<>> renderTextures_;     // render targets read
};

}  // namespace engine
