#pragma once
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

// Signed distances of flat shapes for drawing the tattoo designs and the pictures:
// negative inside, positive outside, in the units of the point given.
namespace assets::sdf {

float circle(const glm::vec2& p, float radius);
// Band of `halfWidth` round a circle.
float ring(const glm::vec2& p, float radius, float halfWidth);
// Ellipse of radii `r` (close to a true distance near the edge).
float ellipse(const glm::vec2& p, const glm::vec2& r);
// Box of half sizes `half` with corners rounded by `corner`.
float roundedBox(const glm::vec2& p, const glm::vec2& half, float corner);
// Stroke of `halfWidth` from `a` to `b` with round ends.
float segment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, float halfWidth);
// Closed polygon through `count` corners in order.
float polygon(const glm::vec2& p, const glm::vec2* corners, std::size_t count);
inline float polygon(const glm::vec2& p, const std::vector<glm::vec2>& corners) {
  return polygon(p, corners.data(), corners.size());
}
// Star of `points` points, tips at `outer`, notches at `inner`, one tip straight up.
float star(const glm::vec2& p, int points, float outer, float inner);
// Heart about 2 wide, point down at y = -0.85, lobes up to y = 0.75.
float heart(const glm::vec2& p);

// `p` turned by `radians` the other way, to draw a shape turned by `radians`.
glm::vec2 turn(const glm::vec2& p, float radians);
// Shape `a` with shape `b` cut away.
inline float cut(float a, float b) { return glm::max(a, -b); }

}  // namespace assets::sdf
