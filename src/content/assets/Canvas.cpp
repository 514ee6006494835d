/*
 * Rasterizes distance functions and ink look-ups into a square texture. Both shade and draw take
 * their pixel bounds from span and their sample points from pointOf, then composite through blend,
 * so later calls land on top of earlier ones. The texture is marked changed once per call, after
 * its pixels are written.
 */
#include "content/assets/Canvas.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/engine/Texture.h"

namespace assets {

Canvas::Canvas(std::string name, int size)
    : texture_(std::make_shared<engine::Texture>(std::move(name), size, size, glm::u8vec4(0))), size_(size) {}

Canvas::Canvas(std::string name, const engine::Texture& background)
    : texture_(std::make_shared<engine::Texture>(std::move(name), background.width(), background.width())),
      size_(background.width()) {
  // Copies width * width pixels, so the background needs at least as many rows as columns.
  std::copy(background.data(), background.data() + std::size_t(size_) * std::size_t(size_), texture_->data());
}

glm::vec2 Canvas::pointOf(float x, float y) const { return glm::vec2(x, y) / float(size_) * 2.0f - 1.0f; }

// Widens the range by a pixel on each side for soft edges, then clamps it to the picture. At size
// 128, -0.5..0.5 maps to 32..96 and gives 31 and 97.
std::pair<int, int> Canvas::span(float lo, float hi) const {
  const auto pixelOf = [this](float p) { return (p + 1.0f) * 0.5f * float(size_); };
  return {glm::clamp(int(std::floor(pixelOf(lo))) - 1, 0, size_), glm::clamp(int(std::ceil(pixelOf(hi))) + 1, 0, size_)};
}

void Canvas::blend(int x, int y, const glm::vec4& colour, float coverage) {
  const float a = colour.a * glm::clamp(coverage, 0.0f, 1.0f);
  // Also keeps outA above zero for the division below.
  if (a <= 0.0f) return;
  glm::u8vec4& px = texture_->data()[std::size_t(y) * std::size_t(size_) + std::size_t(x)];
  const glm::vec4 under = glm::vec4(px) / 255.0f;
  const float outA = a + under.a * (1.0f - a);
  // Colours are weighted by alpha and divided by the result's alpha, so a clear pixel underneath
  // adds no tint.
  const glm::vec3 rgb = (glm::vec3(colour) * a + glm::vec3(under) * under.a * (1.0f - a)) / outA;
  px = glm::u8vec4(glm::clamp(glm::vec4(rgb, outA), 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Canvas::fill(const Shape& shape, const glm::vec4& colour, const Area& area) {
  shade(shape, [&colour](const glm::vec2&) { return colour; }, area);
}

void Canvas::shade(const Shape& shape, const ColourAt& colour, const Area& area) {
  const float pixel = 2.0f / float(size_);
  const auto [x0, x1] = span(area.min.x, area.max.x);
  const auto [y0, y1] = span(area.min.y, area.max.y);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const glm::vec2 p = pointOf(float(x) + 0.5f, float(y) + 0.5f);
      // Coverage is 0.5 on the outline, 1 from half a pixel inside and 0 from half a pixel
      // outside.
      const float coverage = 0.5f - shape(p) / pixel;
      if (coverage > 0.0f) blend(x, y, colour(p), coverage);
    }
  texture_->markAllChanged();
}

void Canvas::draw(const Ink& ink, float scale) {
  const auto [lo, hi] = span(-scale, scale);
  const int n = hi - lo;
  if (n <= 0) return;
  // Ink at every pixel corner; each pixel takes the mean of its four corners, so edges come
  // out smooth at one ink look-up a pixel.
  std::vector<std::optional<glm::vec3>> corner(std::size_t((n + 1) * (n + 1)));
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) corner[std::size_t(j * (n + 1) + i)] = ink(pointOf(float(lo + i), float(lo + j)) / scale);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      glm::vec3 sum(0.0f);
      int hits = 0;
      for (const std::size_t k : {std::size_t(j * (n + 1) + i), std::size_t(j * (n + 1) + i + 1),
                                  std::size_t((j + 1) * (n + 1) + i), std::size_t((j + 1) * (n + 1) + i + 1)})
        if (corner[k]) {
          sum += *corner[k];
          ++hits;
        }
      // The colour averages only the corners that had ink, while the misses lower the coverage:
      // two hits of four give the full ink colour at half strength.
      if (hits > 0) blend(lo + i, lo + j, glm::vec4(sum / float(hits), 1.0f), float(hits) / 4.0f);
    }
  texture_->markAllChanged();
}

}  // namespace assets
