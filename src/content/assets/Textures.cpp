#include "content/assets/Textures.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content/assets/AssetCache.h"
#include "content/assets/Noise.h"
#include "content/assets/Palette.h"
#include "content/assets/Sdf.h"
#include "platform/engine/Texture.h"

namespace assets {
namespace {

const glm::vec3 kSkin{0.93f, 0.75f, 0.63f};  // warm base skin tone

// A 0..1 colour as a pixel.
glm::u8vec4 pixel(const glm::vec3& rgb, float alpha = 1.0f) {
  const glm::vec4 c = glm::clamp(glm::vec4(rgb, alpha), 0.0f, 1.0f) * 255.0f + 0.5f;
  return glm::u8vec4(c);
}

// Fills a new texture from `colourAt(x, y)`.
template <class F>
std::shared_ptr<engine::Texture> paint(const std::string& name, int width, int height, F colourAt) {
  auto t = std::make_shared<engine::Texture>(name, width, height);
  glm::u8vec4* out = t->data();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) *out++ = colourAt(x, y);
  t->markAllChanged();
  return t;
}

// Skin with a fine grain and faint blotches; both repeat across the edges.
std::shared_ptr<engine::Texture> makeSkin(int size) {
  const std::vector<float> grain = noiseField(size, 16, 2, 11u), blotch = noiseField(size, 4, 1, 23u);
  return paint("skin_" + std::to_string(size), size, size, [&](int x, int y) {
    const std::size_t k = std::size_t(y) * std::size_t(size) + std::size_t(x);
    return pixel(kSkin * (1.0f + 0.06f * (grain[k] - 0.5f)) + glm::vec3(0.025f, 0.0f, -0.01f) * (blotch[k] - 0.5f));
  });
}

// Texture coordinate of a pixel's centre.
glm::vec2 uvOf(int x, int y, int size) { return (glm::vec2(float(x), float(y)) + 0.5f) / float(size); }

// How much of a shape at distance `d` covers a point, softened over `edge`.
float cover(float d, float edge = 0.8f) { return glm::clamp(0.5f - d / edge, 0.0f, 1.0f); }

// Brows, eyes, nose, lips and blush over `skin` at a place on the head. The face is drawn
// in degrees of arc on the skin: x toward the customer's left, y up from the equator.
glm::vec3 faceAt(const HeadAngles& at, glm::vec3 skin) {
  const glm::vec2 f(at.longitude * std::cos(glm::radians(at.latitude)), at.latitude * kHeadStretchY);
  if (std::abs(f.x) > 60.0f || f.y > 40.0f || f.y < -50.0f) {
    // Scalp above the hairline and round the back: a shadow of shaved hair.
    const float scalp = glm::smoothstep(44.0f, 56.0f, f.y) +
                        glm::smoothstep(100.0f, 120.0f, std::abs(at.longitude)) * glm::smoothstep(-40.0f, -20.0f, f.y);
    return glm::mix(skin, glm::vec3(0.6f, 0.47f, 0.4f), 0.22f * glm::min(scalp, 1.0f));
  }
  const glm::vec2 side(std::abs(f.x), f.y);  // the face is symmetric
  // Each feature is drawn only within its own box.
  const auto near = [&side](const glm::vec2& centre, const glm::vec2& half) {
    return std::abs(side.x - centre.x) < half.x && std::abs(side.y - centre.y) < half.y;
  };
  if (near({38.0f, -12.0f}, {11.0f, 11.0f})) {
    const float blush = 1.0f - glm::smoothstep(0.0f, 11.0f, glm::length(side - glm::vec2(38.0f, -12.0f)));
    skin = glm::mix(skin, glm::vec3(0.95f, 0.55f, 0.55f), 0.14f * blush);
  }
  if (near({23.0f, 25.5f}, {10.0f, 3.5f})) {  // brows
    const float brow = glm::min(sdf::segment(side, {15.0f, 24.0f}, {23.0f, 26.5f}, 1.3f),
                                sdf::segment(side, {23.0f, 26.5f}, {31.0f, 24.5f}, 1.1f));
    skin = glm::mix(skin, glm::vec3(0.3f, 0.19f, 0.12f), cover(brow));
  }
  if (near({23.0f, 13.0f}, {9.0f, 6.0f})) {  // eyes: white, iris, pupil, and the upper lid's line
    const glm::vec2 eye = side - glm::vec2(23.0f, 13.0f);
    const float white = sdf::ellipse(eye, {7.5f, 4.2f});
    skin = glm::mix(skin, glm::vec3(0.97f, 0.96f, 0.94f), cover(white));
    skin = glm::mix(skin, glm::vec3(0.36f, 0.24f, 0.15f), cover(glm::max(sdf::circle(eye, 3.4f), white)));
    skin = glm::mix(skin, glm::vec3(0.05f), cover(sdf::circle(eye, 1.5f)));
    skin = glm::mix(skin, glm::vec3(0.15f, 0.09f, 0.08f), cover(eye.y > -1.0f ? std::abs(white) - 0.5f : 1.0f));
  }
  if (near({3.2f, -10.0f}, {2.5f, 2.0f}))  // nostrils under the nose
    skin = glm::mix(skin, skin * 0.6f, cover(sdf::ellipse(side - glm::vec2(3.2f, -10.0f), {1.6f, 1.0f})));
  if (near({0.0f, -35.0f}, {10.0f, 4.5f})) {  // lips and the line between them
    const glm::vec2 mouth = f - glm::vec2(0.0f, -35.0f);
    skin = glm::mix(skin, glm::vec3(0.8f, 0.38f, 0.38f), cover(sdf::ellipse(mouth, {9.0f, 3.2f})));
    skin = glm::mix(skin, glm::vec3(0.5f, 0.2f, 0.22f), cover(sdf::segment(mouth, {-8.0f, 0.0f}, {8.0f, 0.0f}, 0.35f)));
  }
  return skin;
}

// Longitude and latitude of each pixel column and row of a head texture.
struct HeadGrid {
  std::vector<float> longitude;  // per column, degrees
  std::vector<float> latitude;   // per row, degrees
  explicit HeadGrid(int size) : longitude(std::size_t(size)), latitude(std::size_t(size)) {
    for (int k = 0; k < size; ++k) {
      const glm::vec2 uv = uvOf(k, k, size);
      longitude[std::size_t(k)] = headAngles({uv.x, 0.5f}).longitude;
      latitude[std::size_t(k)] = headAngles({0.5f, uv.y}).latitude;
    }
  }
  HeadAngles at(int x, int y) const { return {latitude[std::size_t(y)], longitude[std::size_t(x)]}; }
};

// The shared grid of places for head textures of `size`.
std::shared_ptr<const HeadGrid> headGrid(int size) {
  return cached<HeadGrid>("grid/head_" + std::to_string(size), [size] { return std::make_shared<HeadGrid>(size); });
}

// Draws the head's skin: the plain skin with the face over it.
std::shared_ptr<engine::Texture> makeHeadSkin(int size) {
  const HeadGrid& grid = *headGrid(size);
  const engine::Texture& skin = *skinTexture(size);
  return paint("head_skin_" + std::to_string(size), size, size, [&](int x, int y) {
    return pixel(faceAt(grid.at(x, y), glm::vec3(skin.getPixel(x, y)) / 255.0f));
  });
}

// Draws the head's skin with a design inked over it.
// The design's ink at every texel of the head's skin, row by row; nothing where the skin stays bare.
std::vector<std::optional<glm::vec3>> designInk(int design, int size) {
  const HeadGrid& grid = *headGrid(size);
  std::vector<std::optional<glm::vec3>> ink(std::size_t(size) * std::size_t(size));
  const TattooPlacement place = tattooPlacement(design);
  for (int y = 0; y < size; ++y) {
    const float lat = grid.latitude[std::size_t(y)];
    if (std::abs(tattooDesignPoint(design, {lat, place.centre.longitude}).y) > 1.0f) continue;  // row misses it
    // Only the columns the design's square crosses on this row.
    const float reach = place.halfSize / std::max(std::cos(glm::radians(lat)), 0.01f);
    const int x0 = int(headUv({lat, std::max(place.centre.longitude - reach, -180.0f)}).x * float(size)) - 1;
    const int x1 = int(headUv({lat, std::min(place.centre.longitude + reach, 180.0f)}).x * float(size)) + 1;
    for (int x = std::max(x0, 0); x <= std::min(x1, size - 1); ++x)
      ink[std::size_t(y) * std::size_t(size) + std::size_t(x)] = tattooInk(design, tattooDesignPoint(design, grid.at(x, y)));
  }
  return ink;
}

// The skin a tattoo starts from: the head's skin with the design's outline drawn faintly on
// it, the stencil the player paints over.
std::shared_ptr<engine::Texture> makeTattooBefore(int design, int size) {
  const engine::Texture& skin = *headSkinTexture(size);
  const std::vector<std::optional<glm::vec3>> ink = designInk(design, size);
  const auto inked = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < size && y < size && ink[std::size_t(y) * std::size_t(size) + std::size_t(x)];
  };
  constexpr float kStencil = 0.35f;  // how far an outline texel leans toward the stencil's ink
  const glm::vec3 stencilInk(0.22f, 0.16f, 0.3f);
  return paint("tattoo_before_" + std::string(tattooName(design)) + "_" + std::to_string(size), size, size,
               [&](int x, int y) {
                 const glm::vec3 bare = glm::vec3(skin.getPixel(x, y)) / 255.0f;
                 // An outline texel is an inked one with bare skin beside it.
                 const bool edge = inked(x, y) && (!inked(x - 1, y) || !inked(x + 1, y) || !inked(x, y - 1) || !inked(x, y + 1));
                 return pixel(edge ? glm::mix(bare, stencilInk, kStencil) : bare);
               });
}

std::shared_ptr<engine::Texture> makeTattooAfter(int design, int size) {
  const engine::Texture& before = *tattooBefore(design, size);
  const std::vector<std::optional<glm::vec3>> ink = designInk(design, size);
  auto after = std::make_shared<engine::Texture>(
      "tattoo_after_" + std::string(tattooName(design)) + "_" + std::to_string(size), size, size);
  glm::u8vec4* out = after->data();
  const std::size_t count = std::size_t(size) * std::size_t(size);
  for (std::size_t k = 0; k < count; ++k) {
    out[k] = glm::u8vec4(glm::u8vec3(before.data()[k]), 0);
    // Healed ink lets a little skin show through.
    if (ink[k]) out[k] = pixel(glm::mix(glm::vec3(out[k]) / 255.0f, *ink[k], 0.9f));
  }
  after->markAllChanged();
  return after;
}

// Whether a design index and size can be drawn.
bool drawable(int design, int size) { return size > 0 && design >= 0 && design < tattooCount(); }

}  // namespace

std::shared_ptr<engine::Texture> skinTexture(int size) {
  if (size <= 0) return nullptr;
  return cached<engine::Texture>("texture/skin_" + std::to_string(size), [size] { return makeSkin(size); });
}

std::shared_ptr<engine::Texture> headSkinTexture(int size) {
  if (size <= 0) return nullptr;
  return cached<engine::Texture>("texture/head_skin_" + std::to_string(size), [&] { return makeHeadSkin(size); });
}

std::shared_ptr<engine::Texture> hairTexture() {
  return cached<engine::Texture>("texture/hair", [] {
    return paint("hair", 64, 128, [](int x, int y) {
      const glm::vec2 uv = uvOf(x, y, 64) * glm::vec2(1.0f, 0.5f);
      const float strands = fractalNoise({uv.x * 32.0f, uv.y * 2.0f}, 32, 2, 5u);  // long streaks along v
      const float shine = 0.1f * std::exp(-std::pow((uv.y - 0.6f) / 0.08f, 2.0f));  // a band of light
      const float root = 0.85f + 0.15f * glm::smoothstep(0.0f, 0.3f, uv.y);        // darker at the root
      return pixel(glm::vec3((0.72f + 0.28f * strands) * root + shine));
    });
  });
}

std::shared_ptr<engine::Texture> hairTintTexture(int colour) {
  if (colour < 0 || colour >= paletteSize()) return nullptr;
  const std::string name = "hair_" + std::string(hairColourName(colour));
  return cached<engine::Texture>("texture/" + name, [&] {
    const engine::Texture& grey = *hairTexture();
    const glm::vec3 tint(hairColour(colour));
    return paint(name, grey.width(), grey.height(),
                 [&](int x, int y) { return pixel(glm::vec3(grey.getPixel(x, y)) / 255.0f * tint); });
  });
}

std::shared_ptr<engine::Texture> tattooBefore(int design, int size) {
  if (!drawable(design, size)) return nullptr;
  return cached<engine::Texture>("texture/tattoo_before_" + std::string(tattooName(design)) + "_" + std::to_string(size),
                                 [&] { return makeTattooBefore(design, size); });
}

std::shared_ptr<engine::Texture> tattooAfter(int design, int size) {
  if (!drawable(design, size)) return nullptr;
  return cached<engine::Texture>("texture/tattoo_after_" + std::string(tattooName(design)) + "_" + std::to_string(size),
                                 [&] { return makeTattooAfter(design, size); });
}

std::shared_ptr<engine::Texture> tattooCanvas(int design, int size) {
  const std::shared_ptr<engine::Texture> before = tattooBefore(design, size);
  if (!before) return nullptr;
  const engine::Texture& from = *before;
  return paint("tattoo_canvas_" + std::string(tattooName(design)), size, size,
               [&](int x, int y) { return from.getPixel(x, y); });
}

std::shared_ptr<engine::Texture> woodTexture() {
  return cached<engine::Texture>("texture/wood", [] {
    return paint("wood", 128, 128, [](int x, int y) {
      const glm::vec2 uv = uvOf(x, y, 128);
      // Rings along v, bent by a slow wobble so the grain is not ruled.
      const float wobble = fractalNoise(uv * glm::vec2(2.0f, 8.0f), 8, 2, 31u);
      const float rings = 0.5f + 0.5f * std::sin((uv.x * 12.0f + 3.0f * wobble) * 2.0f * 3.14159265f);
      const float fibres = valueNoise({uv.x * 64.0f, uv.y * 4.0f}, 64, 37u);
      return pixel(glm::mix(glm::vec3(0.62f, 0.42f, 0.25f), glm::vec3(0.48f, 0.3f, 0.17f), 0.6f * rings + 0.3f * fibres));
    });
  });
}

std::shared_ptr<engine::Texture> clayTexture() {
  return cached<engine::Texture>("texture/clay", [] {
    return paint("clay", 128, 128, [](int x, int y) {
      const glm::vec2 uv = uvOf(x, y, 128);
      const float lumps = fractalNoise(uv * 8.0f, 8, 3, 41u);
      const float fleck = hash01(x, y, 43u) > 0.97f ? 0.12f : 0.0f;
      return pixel(glm::vec3(0.82f + 0.18f * lumps - fleck));
    });
  });
}

std::shared_ptr<engine::Texture> floorTexture() {
  return cached<engine::Texture>("texture/floor", [] {
    return paint("floor", 256, 256, [](int x, int y) {
      const int tx = x / 32, ty = y / 32, ix = x % 32, iy = y % 32;
      const bool grout = ix == 0 || iy == 0;
      const float shade = 0.05f * (hash01(tx, ty, 53u) - 0.5f) + 0.015f * (hash01(x, y, 59u) - 0.5f);
      const glm::vec3 tile = (tx + ty) % 2 == 0 ? glm::vec3(0.92f, 0.9f, 0.86f) : glm::vec3(0.3f, 0.28f, 0.3f);
      return pixel(grout ? glm::vec3(0.6f, 0.58f, 0.55f) : tile + shade);
    });
  });
}

}  // namespace assets
