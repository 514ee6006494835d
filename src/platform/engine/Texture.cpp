/*
 * Holds RGBA pixels in one row-major array, along with a single rectangle covering what has
 * changed. setPixel passes its area to markChanged, which merges it into that rectangle and bumps
 * the version; takeChanges hands the rectangle over and leaves an empty one. Reads outside the
 * image give transparent black, and writes outside are dropped.
 */
#include "platform/engine/Texture.h"

#include <algorithm>

namespace engine {

void PixelRect::merge(const PixelRect& o) {
  if (o.empty()) return;
  if (empty()) {
    *this = o;
    return;
  }
  // Far edges come first, while x and y are still the old ones: x 0 width 2 merged with x 5 width
  // 1 ends at 6, so width becomes 6.
  const int x1 = std::max(x + width, o.x + o.width), y1 = std::max(y + height, o.y + o.height);
  x = std::min(x, o.x);
  y = std::min(y, o.y);
  width = x1 - x;
  height = y1 - y;
}

Texture::Texture(std::string name, int width, int height, glm::u8vec4 fill)
    : name_(std::move(name)), width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * std::size_t(height_), fill) {
  markAllChanged();
}

glm::u8vec4 Texture::getPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

glm::u8vec4 Texture::sample(const glm::vec2& uv) const {
  if (width_ == 0 || height_ == 0) return {0, 0, 0, 0};
  // The clamp keeps uv 1.0 inside: at width 4 it would index 4, and becomes 3.
  const int x = std::clamp(int(uv.x * float(width_)), 0, width_ - 1);
  const int y = std::clamp(int(uv.y * float(height_)), 0, height_ - 1);
  return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

void Texture::setPixel(int x, int y, glm::u8vec4 colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = colour;
  markChanged(PixelRect{x, y, 1, 1});
}

void Texture::markChanged(const PixelRect& rect) {
  changed_.merge(rect);
  ++version_;
}

PixelRect Texture::takeChanges() {
  const PixelRect out = changed_;
  changed_ = PixelRect{};
  return out;
}

}  // namespace engine
