/*
 * Makes each material under the cache key "material/" plus its name, so asking again hands back
 * the same object. The lit ones go through one helper, which asks for a texture only while the
 * material is being made; the mirror's glass goes to the cache itself. Functions that take an
 * index return null outside its range. Because the name is the key, two different looks must not
 * share one.
 */
#include "content/assets/Materials.h"

#include <array>
#include <string>

#include "content/assets/AssetCache.h"
#include "content/assets/Textures.h"
#include "platform/engine/Material.h"

namespace assets {
namespace {

// The shared material `name`: lit, tinted `colour`, optionally textured.
std::shared_ptr<engine::Material> surface(const std::string& name, const glm::vec4& colour, float gloss, float metal,
                                          std::shared_ptr<engine::Texture> (*texture)() = nullptr) {
  return cached<engine::Material>("material/" + name, [&] {
    auto m = std::make_shared<engine::Material>(name, "Standard");
    m->setColor(colour);
    m->setFloat("_Glossiness", gloss);
    m->setFloat("_Metallic", metal);
    if (texture) m->setMainTexture(texture());
    return m;
  });
}

// A paint: its name and colour.
struct Paint {
  const char* name;  // material name
  glm::vec4 colour;  // opaque
};

// The position here is the variant number callers pass, so reordering repaints their walls. The
// names double as cache keys.
const std::array<Paint, 6> kPaints{{
    {"paint_cream", {0.96f, 0.92f, 0.82f, 1.0f}},
    {"paint_mint", {0.7f, 0.9f, 0.8f, 1.0f}},
    {"paint_blush", {0.96f, 0.78f, 0.78f, 1.0f}},
    {"paint_sky", {0.68f, 0.82f, 0.95f, 1.0f}},
    {"paint_lavender", {0.8f, 0.74f, 0.92f, 1.0f}},
    {"paint_sand", {0.86f, 0.76f, 0.6f, 1.0f}},
}};

}  // namespace

std::shared_ptr<engine::Material> skinMaterial() {
  // White leaves the texture's own colours as they are.
  return surface("skin", glm::vec4(1.0f), 0.25f, 0.0f, [] { return skinTexture(); });
}

std::shared_ptr<engine::Material> headMaterial() {
  return surface("head_skin", glm::vec4(1.0f), 0.25f, 0.0f, [] { return headSkinTexture(); });
}

std::shared_ptr<engine::Material> hairMaterial() {
  return surface("hair_natural", {0.27f, 0.17f, 0.1f, 1.0f}, 0.4f, 0.0f, hairTexture);
}

std::shared_ptr<engine::Material> hairColourMaterial(int colour) {
  if (colour < 0 || colour >= paletteSize()) return nullptr;
  // The palette name makes the key, so palette names must differ from each other, and none may be
  // "natural", which would hand back the undyed hair.
  return surface("hair_" + std::string(hairColourName(colour)), hairColour(colour), 0.45f, 0.0f, hairTexture);
}

std::shared_ptr<engine::Material> maskMaterial() {
  return surface("mask_clay", {0.45f, 0.68f, 0.38f, 1.0f}, 0.1f, 0.0f, clayTexture);
}

std::shared_ptr<engine::Material> metalMaterial() { return surface("metal", {0.78f, 0.8f, 0.83f, 1.0f}, 0.8f, 1.0f); }

std::shared_ptr<engine::Material> plasticMaterial() { return surface("plastic", {0.14f, 0.14f, 0.16f, 1.0f}, 0.55f, 0.0f); }

std::shared_ptr<engine::Material> woodMaterial() { return surface("wood", glm::vec4(1.0f), 0.35f, 0.0f, woodTexture); }

std::shared_ptr<engine::Material> leatherMaterial() { return surface("leather", {0.16f, 0.1f, 0.09f, 1.0f}, 0.45f, 0.0f); }

std::shared_ptr<engine::Material> floorMaterial() { return surface("floor", glm::vec4(1.0f), 0.5f, 0.0f, floorTexture); }

int wallPaintCount() { return int(kPaints.size()); }

std::shared_ptr<engine::Material> wallPaintMaterial(int variant) {
  // With six paints, 0 to 5 pass; -1 and 6 give null before the array is touched.
  if (variant < 0 || variant >= wallPaintCount()) return nullptr;
  const Paint& paint = kPaints[std::size_t(variant)];
  return surface(paint.name, paint.colour, 0.1f, 0.0f);
}

std::shared_ptr<engine::Material> mirrorMaterial() {
  // surface() would make a lit material, so the glass is built here.
  return cached<engine::Material>("material/mirror_glass", [] {
    auto m = std::make_shared<engine::Material>("mirror_glass", "Unlit");
    m->setColor({0.86f, 0.9f, 0.95f, 1.0f});
    return m;
  });
}

}  // namespace assets
