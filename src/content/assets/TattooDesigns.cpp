#include "content/assets/TattooDesigns.h"

#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "content/assets/Sdf.h"

namespace assets {
namespace {

using Ink = std::optional<glm::vec3>;

constexpr float kPi = glm::pi<float>();
constexpr float kOutline = 0.05f;            // width of the dark line round each shape
const glm::vec3 kLineInk{0.11f, 0.08f, 0.12f};  // near-black outline ink

// Fill or outline of a shape at distance `d`, or nothing outside it.
Ink filled(float d, const glm::vec3& fill) {
  if (d > 0.0f) return std::nullopt;
  return d > -kOutline ? kLineInk : fill;
}

// A rose in bloom on a stem with two leaves.
Ink rose(const glm::vec2& p) {
  const glm::vec2 q = p - glm::vec2(0.0f, 0.32f);
  const float angle = std::atan2(q.y, q.x), radius = glm::length(q);
  const float bloom = radius - (0.58f + 0.06f * std::cos(5.0f * angle));  // scalloped petals
  if (bloom <= 0.0f) {
    if (bloom > -kOutline) return kLineInk;
    // Petal folds: a spiral of dark lines winding in to the heart of the bloom.
    const float pitch = 0.28f;
    const float turns = radius / pitch - angle / (2.0f * kPi);
    const float fold = std::abs(turns - std::floor(turns) - 0.5f) * pitch;
    return fold < 0.035f && radius > 0.06f ? glm::vec3(0.45f, 0.04f, 0.1f) : glm::vec3(0.8f, 0.11f, 0.19f);
  }
  const glm::vec3 leafInk(0.17f, 0.52f, 0.23f);
  const std::array<glm::vec3, 2> leaves{{{-0.5f, -0.32f, 0.6f}, {0.5f, -0.52f, -0.55f}}};  // centre, turn
  for (const glm::vec3& leaf : leaves) {
    const glm::vec2 l = sdf::turn(p - glm::vec2(leaf), leaf.z);
    if (const float d = sdf::ellipse(l, {0.42f, 0.17f}); d <= 0.0f)
      return std::abs(l.y) < 0.015f && d < -kOutline ? kLineInk : *filled(d, leafInk);  // with its midrib
  }
  return filled(sdf::segment(p, {0.0f, -0.2f}, {0.06f, -0.95f}, 0.06f), {0.1f, 0.38f, 0.16f});
}

// A five-pointed star with a lighter heart, inside a ring.
Ink star(const glm::vec2& p) {
  const glm::vec3 dark(0.09f, 0.1f, 0.17f);
  if (sdf::ring(p, 0.88f, 0.09f) <= 0.0f) return dark;
  if (sdf::star(p, 5, 0.8f, 0.36f) > 0.0f) return std::nullopt;
  return sdf::star(p, 5, 0.46f, 0.2f) <= 0.0f ? glm::vec3(0.1f, 0.46f, 0.56f) : dark;
}

// A heart with a shine, and a banner across it.
Ink heart(const glm::vec2& p) {
  if (const float banner = sdf::roundedBox(p - glm::vec2(0.0f, -0.05f), {0.97f, 0.15f}, 0.04f); banner <= 0.0f)
    return filled(banner, {0.16f, 0.22f, 0.5f});
  const float d = sdf::heart(p / 1.05f) * 1.05f;
  if (d > 0.0f) return std::nullopt;
  if (sdf::ellipse(sdf::turn(p - glm::vec2(-0.45f, 0.42f), 0.6f), {0.16f, 0.07f}) <= 0.0f)
    return glm::vec3(0.97f, 0.62f, 0.68f);
  return filled(d, {0.82f, 0.1f, 0.2f});
}

// A butterfly: two pairs of spotted wings either side of its body, and antennae.
Ink butterfly(const glm::vec2& p) {
  const glm::vec2 m(std::abs(p.x), p.y);  // the wings mirror each other
  const glm::vec3 body(0.12f, 0.08f, 0.14f);
  if (sdf::ellipse(p, {0.08f, 0.55f}) <= 0.0f || sdf::circle(p - glm::vec2(0.0f, 0.6f), 0.1f) <= 0.0f ||
      sdf::segment(m, {0.03f, 0.66f}, {0.28f, 0.95f}, 0.03f) <= 0.0f)
    return body;
  const glm::vec2 upper = sdf::turn(m - glm::vec2(0.48f, 0.32f), 0.45f), lower = sdf::turn(m - glm::vec2(0.38f, -0.4f), -0.6f);
  const float wings = glm::min(sdf::ellipse(upper, {0.5f, 0.38f}), sdf::ellipse(lower, {0.38f, 0.3f}));
  if (wings > 0.0f) return std::nullopt;
  const float spots = glm::min(sdf::circle(upper - glm::vec2(0.12f, 0.0f), 0.16f), sdf::circle(lower, 0.11f));
  return spots <= 0.0f ? glm::vec3(0.32f, 0.72f, 0.9f) : *filled(wings, {0.56f, 0.22f, 0.72f});
}

// A design: its name, where it sits and how it is drawn.
struct Design {
  std::string_view name;          // what pictures and levels call it
  TattooPlacement placement;      // where on the face
  Ink (*draw)(const glm::vec2&);  // ink in its square
};

// Cheek designs sit below the eyes and beside the mouth; the heart sits above the brows.
const std::array<Design, 4> kDesigns{{
    {"rose", {{-16.0f, 44.0f}, 34.0f}, rose},
    {"star", {{-18.0f, -44.0f}, 32.0f}, star},
    {"heart", {{43.0f, 0.0f}, 28.0f}, heart},
    {"butterfly", {{-16.0f, -44.0f}, 34.0f}, butterfly},
}};

// Whether `design` names a design.
bool valid(int design) { return design >= 0 && design < int(kDesigns.size()); }

}  // namespace

int tattooCount() { return int(kDesigns.size()); }

std::string_view tattooName(int design) { return valid(design) ? kDesigns[std::size_t(design)].name : std::string_view(); }

TattooPlacement tattooPlacement(int design) {
  return valid(design) ? kDesigns[std::size_t(design)].placement : TattooPlacement{{0.0f, 0.0f}, 20.0f};
}

glm::vec2 tattooDesignPoint(int design, const HeadAngles& at) {
  const TattooPlacement place = tattooPlacement(design);
  // Degrees of arc on the skin: longitude shrinks toward the crown, the head is taller than wide.
  const float across = (at.longitude - place.centre.longitude) * std::cos(glm::radians(at.latitude));
  const float up = (at.latitude - place.centre.latitude) * kHeadStretchY;
  return glm::vec2(across, up) / place.halfSize;
}

std::optional<glm::vec3> tattooInk(int design, const glm::vec2& p) {
  if (!valid(design) || std::abs(p.x) > 1.0f || std::abs(p.y) > 1.0f) return std::nullopt;
  return kDesigns[std::size_t(design)].draw(p);
}

}  // namespace assets
