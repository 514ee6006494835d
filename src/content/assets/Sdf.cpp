/*
 * Computes signed distances with closed formulas that keep no state. polygon and star take the
 * unsigned distance from segment with zero width and work out the sign themselves, while heart
 * joins a circle and a polygon by taking the smaller distance.
 */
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
  // k1 is 0 at the centre, where the formula would divide by zero. With r = (2, 1), the point (3,
  // 0) gives 1.5 * 0.5 / 0.75 = 1.
  return k1 > 0.0f ? k0 * (k0 - 1.0f) / k1 : -glm::min(r.x, r.y);
}

float roundedBox(const glm::vec2& p, const glm::vec2& half, float corner) {
  const glm::vec2 q = glm::abs(p) - half + glm::vec2(corner);
  // The first term measures outside the inset box, the second inside it; subtracting `corner`
  // grows it back with round corners.
  return glm::length(glm::max(q, glm::vec2(0.0f))) + glm::min(glm::max(q.x, q.y), 0.0f) - corner;
}

float segment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, float halfWidth) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float len2 = glm::dot(ba, ba);
  // Equal ends give h = 0, so the stroke becomes a dot.
  const float h = len2 > 0.0f ? glm::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * h) - halfWidth;
}

float polygon(const glm::vec2& p, const glm::vec2* corners, std::size_t count) {
  // With no corners the loop is skipped and this large value is returned, meaning outside.
  float nearest = 1e30f;
  bool inside = false;
  for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
    const glm::vec2 &a = corners[j], &b = corners[i];
    nearest = glm::min(nearest, segment(p, a, b, 0.0f));
    // Counts crossings of a ray toward +X. The uneven comparison counts a shared corner once and
    // skips level edges, so b.y - a.y is not 0.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside ? -nearest : nearest;
}

float star(const glm::vec2& p, int points, float outer, float inner) {
  // Fold the point into the half sector from a tip (straight up) to the next notch.
  const float sector = glm::pi<float>() / float(glm::max(points, 2));
  // Angles are measured from +Y. With five points the sector is 36 degrees, so 130 folds to 58 and
  // then mirrors to 14.
  float a = std::fmod(std::abs(std::atan2(p.x, p.y)), 2.0f * sector);
  if (a > sector) a = 2.0f * sector - a;
  const float r = glm::length(p);
  const glm::vec2 q(r * std::sin(a), r * std::cos(a));
  const glm::vec2 tip(0.0f, outer), notch(inner * std::sin(sector), inner * std::cos(sector));
  const float d = segment(q, tip, notch, 0.0f);
  // Inside when on the same side of the edge as the middle.
  const glm::vec2 edge = notch - tip;
  const float side = edge.x * (q.y - tip.y) - edge.y * (q.x - tip.x);
  const float middle = edge.x * -tip.y - edge.y * -tip.x;
  return side * middle > 0.0f ? -d : d;
}

float heart(const glm::vec2& p) {
  // Two lobes, and the point whose sides touch them and whose top is the notch between them.
  const float lobe = circle(glm::vec2(std::abs(p.x), p.y) - glm::vec2(0.45f, 0.25f), 0.5f);
  static const std::array<glm::vec2, 4> point{{{0.0f, -0.85f}, {0.7885f, -0.1146f}, {0.0f, 0.468f}, {-0.7885f, -0.1146f}}};
  return glm::min(lobe, polygon(p, point.data(), point.size()));
}

glm::vec2 turn(const glm::vec2& p, float radians) {
  // Rotates by -radians: a quarter turn takes (0, 1) to (1, 0).
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

}  // namespace assets::sdf
