/*
 * Draws the decor pictures: surface textures, picker buttons and selection frames, all on
 * 128-pixel canvases. Patterns fall into two kinds, split by isMotif: repeating ones choose
 * between two colours at each pixel, motifs are distance shapes laid on a badge. Results go
 * through the shared cache under a key made from the name alone, so one name must always stand for
 * the same item.
 */
#include "content/assets/DecorArt.h"

#include <cmath>

#include "content/assets/AssetCache.h"
#include "content/assets/Canvas.h"
#include "content/assets/Sdf.h"
#include "platform/engine/Texture.h"

namespace assets {
namespace {

using decordata::Pattern;

constexpr int kSize = 128;  // pixels a side of every decor picture
constexpr float kPi = 3.14159265f;

// Reaches to 1.2, past the picture's edge at 1, so no soft border shows inside the picture.
float whole(const glm::vec2& p) { return sdf::roundedBox(p, {1.2f, 1.2f}, 0.0f); }

// Distance to a small shape repeated `n` times across the picture.
glm::vec2 cell(const glm::vec2& p, float n) { return glm::fract((p * 0.5f + 0.5f) * n) * 2.0f - 1.0f; }

// Where a repeating pattern lays its second colour.
bool accentAt(Pattern pattern, const glm::vec2& p) {
  // Each pattern repeats a whole number of times across the picture, so opposite edges match when
  // it is tiled. Stripes, for example, scale the width of 2 by 3 and give six.
  switch (pattern) {
    case Pattern::Stripes: return glm::fract((p.x + 1.0f) * 3.0f) < 0.4f;
    case Pattern::Checks: return (int(std::floor((p.x + 1.0f) * 3.0f)) + int(std::floor((p.y + 1.0f) * 3.0f))) % 2 == 0;
    case Pattern::Dots: return glm::length(cell(p, 4.0f)) < 0.45f;
    case Pattern::Diamonds: {
      const glm::vec2 q = glm::abs(cell(p, 3.0f));
      return q.x + q.y < 0.6f;
    }
    case Pattern::Waves: return glm::fract((p.y + 0.12f * std::sin(p.x * 3.0f * kPi) + 1.0f) * 3.0f) < 0.35f;
    default: return false;
  }
}

// A sticker's motif, centred.
float motif(Pattern pattern, const glm::vec2& p) {
  switch (pattern) {
    case Pattern::Star: return sdf::star(p, 5, 0.75f, 0.32f);
    // Scaling the point up by 1.3 shrinks the heart to about 0.77 of its size.
    case Pattern::Heart: return sdf::heart(p * 1.3f);
    case Pattern::Flower: {
      float d = sdf::circle(p, 0.22f);
      for (int k = 0; k < 6; ++k) {
        const float a = float(k) * kPi / 3.0f;
        // The minimum joins the shapes. Petals of radius 0.26 centred 0.42 out reach inward to
        // 0.16, so they overlap the middle disc of radius 0.22.
        d = std::min(d, sdf::circle(p - 0.42f * glm::vec2(std::cos(a), std::sin(a)), 0.26f));
      }
      return d;
    }
    case Pattern::Moon: return sdf::cut(sdf::circle(p, 0.7f), sdf::circle(p - glm::vec2(0.35f, 0.2f), 0.6f));
    case Pattern::Bolt: {
      const glm::vec2 corners[] = {{0.15f, 0.8f}, {-0.45f, -0.05f}, {-0.02f, -0.05f}, {-0.2f, -0.8f},
                                   {0.45f, 0.1f}, {0.02f, 0.1f}};
      return sdf::polygon(p, corners, 6);
    }
    // A distance of 1 is far outside any outline, so nothing is drawn.
    default: return 1.0f;
  }
}

// Depends on the enum's order: motifs have to be declared from Star onward and repeating patterns
// before it.
bool isMotif(Pattern pattern) { return pattern >= Pattern::Star; }

}  // namespace

std::shared_ptr<engine::Texture> decorTexture(const std::string& name, const decordata::DecorItem& item) {
  return cached<engine::Texture>("texture/decor_" + name, [&] {
    Canvas c("decor_" + name, kSize);
    const glm::vec4 main(item.colour, 1.0f);
    const glm::vec4 accent(item.accent, 1.0f);
    if (isMotif(item.pattern)) {
      // A round badge in the second colour with the motif on it.
      c.fill(whole, glm::vec4(0.98f, 0.97f, 0.95f, 1.0f));
      c.fill([](const glm::vec2& p) { return sdf::circle(p, 0.95f); }, accent);
      c.fill([](const glm::vec2& p) { return sdf::ring(p, 0.9f, 0.04f); }, main);
      const Pattern pattern = item.pattern;
      c.fill([pattern](const glm::vec2& p) { return motif(pattern, p); }, main);
    } else {
      const Pattern pattern = item.pattern;
      // Only the outline of a shape is softened by shade, so the two colours meet in hard pixel
      // steps.
      c.shade(whole, [main, accent, pattern](const glm::vec2& p) { return accentAt(pattern, p) ? accent : main; });
    }
    return c.texture();
  });
}

std::shared_ptr<engine::Sprite> decorButtonSprite(const std::string& name, const decordata::DecorItem& item, bool texture) {
  return cached<engine::Sprite>("sprite/decor_button_" + name, [&] {
    std::shared_ptr<engine::Texture> picture;
    if (texture) {
      // This nested cache request works because the cache runs the maker without holding its lock.
      picture = decorTexture(name, item);
    } else {
      Canvas c("decor_button_" + name, kSize);
      c.fill([](const glm::vec2& p) { return sdf::roundedBox(p, {0.9f, 0.9f}, 0.25f); }, glm::vec4(item.colour, 1.0f));
      // A size mark: a bigger dot for a bigger model.
      const float r = 0.18f * item.scale;
      // The radius grows with the model's scale: 0.18 at scale 1, 0.27 at 1.5.
      c.fill([r](const glm::vec2& p) { return sdf::circle(p - glm::vec2(0.0f, -0.45f), r); },
             glm::vec4(1.0f, 1.0f, 1.0f, 0.7f));
      picture = c.texture();
    }
    return std::make_shared<engine::Sprite>(engine::Sprite{"decor_button_" + name, picture, engine::PixelRect{}});
  });
}

std::shared_ptr<engine::Sprite> decorFrameSprite(bool selected) {
  const std::string name = selected ? "decor_frame_on" : "decor_frame_off";
  return cached<engine::Sprite>("sprite/" + name, [&] {
    Canvas c(name, kSize);
    const float half = selected ? 0.08f : 0.03f;
    const glm::vec4 colour = selected ? glm::vec4(1.0f, 0.8f, 0.15f, 1.0f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.6f);
    // Taking the absolute distance turns the filled box into a band around its outline, `half` to
    // each side. Selected, it spans 0.16, about 10 of the 128 pixels; otherwise 0.06, about 4.
    c.fill([half](const glm::vec2& p) { return std::abs(sdf::roundedBox(p, {0.9f, 0.9f}, 0.25f)) - half; }, colour);
    return std::make_shared<engine::Sprite>(engine::Sprite{name, c.texture(), engine::PixelRect{}});
  });
}

}  // namespace assets
