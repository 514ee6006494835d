#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Rectangle of pixels, x and y from the lower left.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;  // origin and size in pixels
  bool empty() const { return width <= 0 || height <= 0; }
  // Grows to cover `other` too.
  void merge(const PixelRect& other);
};

// An RGBA image in memory, 8 bits a channel, rows from the bottom up. Writers mark the
// rectangle they changed so a renderer uploads only that.
class Texture {
public:
  Texture() = default;
  Texture(std::string name, int width, int height, glm::u8vec4 fill = {255, 255, 255, 255});

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  glm::u8vec4 getPixel(int x, int y) const;
  // Pixel at texture coordinate `uv` (0..1, clamped), nearest sample.
  glm::u8vec4 sample(const glm::vec2& uv) const;
  void setPixel(int x, int y, glm::u8vec4 colour);
  glm::u8vec4* data() { return pixels_.data(); }
  const glm::u8vec4* data() const { return pixels_.data(); }
  // Records that `rect` changed (after writing through data()).
  void markChanged(const PixelRect& rect);
  void markAllChanged() { markChanged(PixelRect{0, 0, width_, height_}); }
  // Changed area since the last takeChanges, then forgets it.
  PixelRect takeChanges();
  std::uint32_t version() const { return version_; }

private:
  std::string name_;                  // asset name
  int width_ = 0;                     // pixels across
  int height_ = 0;                    // pixels up
  std::vector<glm::u8vec4> pixels_;   // row-major from the bottom row
  PixelRect changed_;                 // not yet taken by a renderer
  std::uint32_t version_ = 0;         // bumped on every change
};

// A texture a camera draws into (a mirror, a video frame).
class RenderTexture {
public:
  RenderTexture(int width, int height, int depth = 16) : width(width), height(height), depth(depth) {}
  int width = 256;              // pixels across
  int height = 256;             // pixels up
  int depth = 16;               // depth buffer bits
  bool isPowerOfTwo = false;    // sizing hint for the renderer
  std::string name;             // debug name
  std::uint32_t version = 0;    // bumped when redrawn
};

// A region of a texture shown by an image widget.
struct Sprite {
  std::string name;                   // asset name
  std::shared_ptr<Texture> texture;   // source pixels
  PixelRect rect;                     // region used; empty means all
};

}  // namespace engine
