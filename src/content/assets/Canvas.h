#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace engine {
class Texture;
}

namespace assets {

// Part of a picture a shape lies in, so the rest is not visited.
struct CanvasArea {
  glm::vec2 min{-1.0f};  // lower left
  glm::vec2 max{1.0f};   // upper right
};

// A square picture being drawn with soft-edged shapes. Points run from -1 to 1 across,
// y up; colours are 0..1 with straight alpha.
class Canvas {
public:
  using Shape = std::function<float(const glm::vec2&)>;                    // signed distance
  using ColourAt = std::function<glm::vec4(const glm::vec2&)>;             // colour at a point
  using Ink = std::function<std::optional<glm::vec3>(const glm::vec2&)>;  // colour where drawn
  using Area = CanvasArea;

  // A clear picture `size` pixels a side.
  Canvas(std::string name, int size);
  // A picture starting as a copy of the square `background`.
  Canvas(std::string name, const engine::Texture& background);

  // Lays `colour` over the shape, its edge smoothed over one pixel.
  void fill(const Shape& shape, const glm::vec4& colour, const Area& area = CanvasArea{});
  // Lays `colour(p)` over the shape.
  void shade(const Shape& shape, const ColourAt& colour, const Area& area = CanvasArea{});
  // Lays `ink` over the picture, its square scaled to `scale` round the middle.
  void draw(const Ink& ink, float scale);
  // The finished picture.
  std::shared_ptr<engine::Texture> texture() const { return texture_; }

private:
  // Point at pixel coordinates (x, y); pixel centres sit at whole numbers plus a half.
  glm::vec2 pointOf(float x, float y) const;
  // First and one-past-last pixel column or row covering picture coordinates lo..hi.
  std::pair<int, int> span(float lo, float hi) const;
  // Composites `colour` with `coverage` over pixel (x, y).
  void blend(int x, int y, const glm::vec4& colour, float coverage);

  std::shared_ptr<engine::Texture> texture_;  // the pixels
  int size_ = 0;                              // pixels a side
};

}  // namespace assets
