#include "content/assets/Sdf.h"

#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace assets::sdf {

float circle(const glm::vec2& p, float radius) { return glm::length(p) - radius; }

float ring(const glm::vec2& p, float radius, float halfWidth) { return std::abs(glm::length(p) - radius) - halfWidth; }

float ellipse(const glm::vec2& p, const glm::vec2& r) {
  const float k0 = glm::length(p / r);
  const float k1 = glm::length(p / (r * r));
  return k1 > 0.0f ? k0 * (k0 - 1.0f) / k1 : -glm::min(r.x, r.y);
}

float roundedBox(const glm::vec2& p, const glm::vec2& half, float corner) {
  const glm::vec2 q = glm::abs(p) - half + glm::vec2(corner);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + glm::min(glm::max(q.x, q.y), 0.0f) - corner;
}

float segment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, float halfWidth) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float len2 = glm::dot(ba, ba);
  const float h = len2 > 0.0f ? glm::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * h) - halfWidth;
}

float polygon(const glm::vec2& p, const glm::vec2* corners, std::size_t count) {
  float nearest = 1e30f;
  bool inside = false;
  for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
    const glm::vec2 &a = corners[j], &b = corners[i];
    nearest = glm::min(nearest, segment(p, a, b, 0.0f));
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside ? -nearest : nearest;
}

float star(const glm::vec2& p, int points, float outer, float inner) {
  std::array<glm::vec2, 32> corners{};
  const int count = glm::clamp(2 * points, 6, int(corners.size()));
  for (int k = 0; k < count; ++k) {
    const float a = 0.5f * glm::pi<float>() + 2.0f * glm::pi<float>() * float(k) / float(count);
    const float r = k % 2 == 0 ? outer : inner;
    corners[std::size_t(k)] = {r * std::cos(a), r * std::sin(a)};
  }
  return polygon(p, corners.data(), std::size_t(count));
}

float heart(const glm::vec2& p) {
  // Two lobes, and the point whose sides touch them and whose top is the notch between them.
  const float lobe = circle(glm::vec2(std::abs(p.x), p.y) - glm::vec2(0.45f, 0.25f), 0.5f);
  static const std::array<glm::vec2, 4> point{{{0.0f, -0.85f}, {0.7885f, -0.1146f}, {0.0f, 0.468f}, {-0.7885f, -0.1146f}}};
  return glm::min(lobe, polygon(p, point.data(), point.size()));
}

glm::vec2 turn(const glm::vec2& p, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

}  // namespace assets::sdf
