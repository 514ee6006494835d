/*
 * Builds the small objective, demand and rating pictures by filling distance-function shapes onto
 * a Canvas, so they need no image files. A public function checks its index if it has one, then
 * hands a name and a drawing lambda to cachedSprite, which runs the lambda when that name is not
 * yet cached and wraps the resulting texture. Except for the stars, the lambdas start from the
 * shared blank made by card. Fills are layered, later ones over earlier ones, so their order is
 * part of each picture.
 */
#include "content/assets/Sprites.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "content/assets/AssetCache.h"
#include "content/assets/Canvas.h"
#include "content/assets/Noise.h"
#include "content/assets/Palette.h"
#include "content/assets/Sdf.h"
#include "content/assets/TattooDesigns.h"
#include "platform/engine/Texture.h"

namespace assets {
namespace {

// The red, green and blue repeat kSkin in Textures.cpp by hand, so a new skin tone has to be set
// in both places.
const glm::vec4 kSkinColour{0.93f, 0.75f, 0.63f, 1.0f};  // as the skin texture

// A blank card with a soft rim, the background of every objective picture.
Canvas card(const std::string& name) {
  const std::shared_ptr<engine::Texture> blank = cached<engine::Texture>("texture/objective_card", [] {
    Canvas c("objective_card", kSpriteSize);
    c.fill([](const glm::vec2& p) { return sdf::roundedBox(p, {0.94f, 0.94f}, 0.2f); }, {0.82f, 0.76f, 0.74f, 1.0f});
    c.fill([](const glm::vec2& p) { return sdf::roundedBox(p, {0.88f, 0.88f}, 0.15f); }, {0.99f, 0.98f, 0.96f, 1.0f});
    return c.texture();
  });
  return Canvas(name, *blank);
}

// The square of half size `r` round `centre`.
Canvas::Area around(const glm::vec2& centre, float r) { return {centre - r, centre + r}; }

// The shared sprite `name`: the whole of the card `draw` makes.
std::shared_ptr<engine::Sprite> cachedSprite(const std::string& name, const std::function<Canvas()>& draw) {
  // The name is the whole cache key, so anything that changes what `draw` paints must also change
  // the name; otherwise the second variant would be handed the first one's picture.
  return cached<engine::Sprite>("sprite/" + name, [&] {
    return std::make_shared<engine::Sprite>(engine::Sprite{name, draw().texture(), engine::PixelRect{}});
  });
}

}  // namespace

std::shared_ptr<engine::Sprite> tattooObjectiveSprite(int design) {
  if (design < 0 || design >= tattooCount()) return nullptr;
  return cachedSprite("objective_tattoo_" + std::string(tattooName(design)), [design] {
    Canvas c = card("objective_tattoo_" + std::string(tattooName(design)));
    // The skin goes down first because tattooInk gives no colour where a design is bare, and the
    // patch has to show there.
    c.fill([](const glm::vec2& p) { return sdf::circle(p, 0.8f); }, kSkinColour, around({0, 0}, 0.82f));
    c.draw([design](const glm::vec2& p) { return tattooInk(design, p); }, 0.68f);
    return c;
  });
}

std::shared_ptr<engine::Sprite> hairSwatchSprite(int colour) {
  if (colour < 0 || colour >= paletteSize()) return nullptr;
  const std::string name = "swatch_" + std::string(hairColourName(colour));
  return cachedSprite(name, [colour, name] {
    Canvas c = card(name);
    const glm::vec3 tint(hairColour(colour));
    // A wavy lock, full at the top and thinning to its tip at the bottom.
    const auto lock = [](const glm::vec2& p) {
      // For example, y = 0.8 gives 0, y = 0 gives 0.5 and y = -0.8 gives 1, which makes the half
      // width 0.34, about 0.27 and 0.05.
      const float t = glm::clamp((0.8f - p.y) / 1.6f, 0.0f, 1.0f);  // 0 at the root, 1 at the tip
      const float middle = 0.14f * std::sin(p.y * 3.5f);
      const float halfWidth = 0.34f * (1.0f - 0.85f * t * t);
      // The larger of the two distances keeps only points inside both the wavy band and the slab
      // from y = -0.8 to 0.8.
      return glm::max(std::abs(p.x - middle) - halfWidth, std::abs(p.y) - 0.8f);
    };
    c.shade(lock, [tint](const glm::vec2& p) {
      // This repeats the curve of `middle` in `lock`; the two must stay equal for the strands and
      // shine to follow the lock's bend.
      const float across = p.x - 0.14f * std::sin(p.y * 3.5f);
      // Noise runs 16 times faster across than along, which draws it out into long strands. Adding
      // 50 keeps both coordinates positive over the area drawn.
      const float strands = valueNoise({across * 24.0f + 50.0f, p.y * 1.5f + 50.0f}, 64, 7u);
      // The band is brightest where y = 0.25 - 0.3 * across, so it slants over the lock.
      const float shine = 0.18f * std::exp(-std::pow((p.y - 0.25f + 0.3f * across) / 0.12f, 2.0f));
      return glm::vec4(tint * (0.72f + 0.35f * strands) + shine, 1.0f);
    }, {{-0.55f, -0.82f}, {0.55f, 0.82f}});
    return c;
  });
}

std::shared_ptr<engine::Sprite> cutObjectiveSprite() {
  return cachedSprite("objective_cut", [] {
    Canvas c = card("objective_cut");
    const glm::vec4 steel(0.55f, 0.58f, 0.62f, 1.0f), grip(0.85f, 0.2f, 0.25f, 1.0f);
    for (const float side : {-1.0f, 1.0f}) {
      // Each blade runs from its finger ring across the pivot to a point.
      c.fill([side](const glm::vec2& p) {
        // Turning about the pivot at (0, 0.05) by opposite angles opens the blades. Along its own
        // axis each then reaches from 0.18 behind the pivot to 0.78 beyond it.
        const glm::vec2 q = sdf::turn(p - glm::vec2(0.0f, 0.05f), side * 0.38f);
        return sdf::ellipse(q - glm::vec2(0.0f, 0.3f), {0.085f, 0.48f});
      }, steel, around({0, 0}, 0.8f));
      c.fill([side](const glm::vec2& p) { return sdf::segment(p, {side * 0.02f, 0.05f}, {-side * 0.28f, -0.38f}, 0.05f); }, grip,
             around({-side * 0.13f, -0.17f}, 0.3f));
      // The grip's arm ends about 0.18 from this centre, close to the ring's radius of 0.17, so
      // the two join.
      c.fill([side](const glm::vec2& p) { return sdf::ring(p - glm::vec2(-side * 0.34f, -0.55f), 0.17f, 0.055f); }, grip,
             around({-side * 0.34f, -0.55f}, 0.24f));
    }
    // Drawn after both sides so that the pin covers the place where they cross.
    c.fill([](const glm::vec2& p) { return sdf::circle(p - glm::vec2(0.0f, 0.05f), 0.045f); }, {0.3f, 0.3f, 0.33f, 1.0f},
           around({0.0f, 0.05f}, 0.06f));
    return c;
  });
}

std::shared_ptr<engine::Sprite> maskObjectiveSprite() {
  return cachedSprite("objective_mask", [] {
    Canvas c = card("objective_mask");
    // Used as it is for the skin and with 0.03 added for the clay, which leaves a thin margin of
    // bare skin. The clay's lower edge waves between y = -0.34 and -0.26, clear of the lips, whose
    // top is at -0.45.
    const auto face = [](const glm::vec2& p) { return sdf::ellipse(p - glm::vec2(0.0f, -0.05f), {0.55f, 0.72f}); };
    const Canvas::Area faceArea{{-0.57f, -0.8f}, {0.57f, 0.7f}};
    c.fill(face, kSkinColour, faceArea);
    // Clay over the face down to a wavy edge above the lips.
    c.fill([face](const glm::vec2& p) { return glm::max(face(p) + 0.03f, -0.3f + 0.04f * std::sin(p.x * 18.0f) - p.y); },
           {0.45f, 0.68f, 0.38f, 1.0f}, faceArea);
    for (const float side : {-1.0f, 1.0f}) {
      const glm::vec2 eye(side * 0.22f, 0.12f);
      // The rind goes first; the paler, smaller circle over it leaves a ring 0.03 wide showing.
      c.fill([eye](const glm::vec2& p) { return sdf::circle(p - eye, 0.15f); }, {0.35f, 0.6f, 0.25f, 1.0f}, around(eye, 0.16f));
      c.fill([eye](const glm::vec2& p) { return sdf::circle(p - eye, 0.12f); }, {0.82f, 0.93f, 0.66f, 1.0f}, around(eye, 0.13f));
      for (int k = 0; k < 5; ++k) {  // seeds round the slice's middle
        const float a = 2.0f * 3.14159265f * float(k) / 5.0f;
        const glm::vec2 seed = eye + 0.055f * glm::vec2(std::cos(a), std::sin(a));
        c.fill([seed](const glm::vec2& p) { return sdf::ellipse(p - seed, {0.018f, 0.012f}); }, {0.6f, 0.72f, 0.45f, 1.0f},
               around(seed, 0.03f));
      }
    }
    c.fill([](const glm::vec2& p) { return sdf::ellipse(p - glm::vec2(0.0f, -0.5f), {0.14f, 0.05f}); }, {0.8f, 0.38f, 0.38f, 1.0f},
           around({0.0f, -0.5f}, 0.16f));
    return c;
  });
}

std::shared_ptr<engine::Sprite> starSprite(bool filled) {
  return cachedSprite(filled ? "star_filled" : "star_empty", [filled] {
    // Stars start from a new canvas, not from card, so they carry no card background.
    Canvas c(filled ? "star_filled" : "star_empty", kSpriteSize);
    const auto star = [](const glm::vec2& p) { return sdf::star(p, 5, 0.95f, 0.42f); };
    c.fill(star, filled ? glm::vec4(0.98f, 0.75f, 0.2f, 1.0f) : glm::vec4(0.45f, 0.43f, 0.5f, 1.0f));
    return c;
  });
}

std::shared_ptr<engine::Sprite> tattooDemandSprite() {
  return cachedSprite("demand_tattoo", [] {
    Canvas c = card("demand_tattoo");
    // A drop of ink falling from a needle's tip.
    c.fill([](const glm::vec2& p) { return sdf::segment(p, {0.0f, 0.75f}, {0.0f, 0.28f}, 0.05f); },
           {0.55f, 0.58f, 0.62f, 1.0f}, Canvas::Area{{-0.1f, 0.2f}, {0.1f, 0.82f}});
    const std::vector<glm::vec2> tip{{-0.16f, 0.02f}, {0.16f, 0.02f}, {0.0f, 0.3f}};
    // The triangle's base at y = 0.02 lies inside the circle, whose top is at 0.08, so taking the
    // smaller distance merges them into one drop. Subtracting 0.12 swells the triangle and rounds
    // its corners.
    const auto drop = [tip](const glm::vec2& p) {
      return glm::min(sdf::circle(p - glm::vec2(0.0f, -0.28f), 0.36f), sdf::polygon(p, tip) - 0.12f);
    };
    c.fill(drop, {0.16f, 0.14f, 0.32f, 1.0f}, Canvas::Area{{-0.42f, -0.68f}, {0.42f, 0.35f}});
    c.fill([](const glm::vec2& p) { return sdf::circle(p - glm::vec2(-0.12f, -0.18f), 0.08f); }, {0.5f, 0.48f, 0.7f, 1.0f},
           around({-0.12f, -0.18f}, 0.1f));
    return c;
  });
}

}  // namespace assets
