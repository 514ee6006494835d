#include "content/assets/TutorialClip.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "content/assets/AssetCache.h"
#include "content/assets/Canvas.h"
#include "platform/engine/Texture.h"
#include "platform/engine/VideoClip.h"

namespace assets {
namespace {

constexpr int kPictures = 48;     // frames of the clip
constexpr int kSize = 96;         // pixels a side
constexpr int kLines = 5;         // lines of the star
constexpr float kRadius = 0.62f;  // the star's size, of the picture's half-width

// Point `i` of the star's path: every second point of a five-point star, from the top.
glm::vec2 starPoint(int i) {
  const float a = 1.5708f + float(i) * 2.5133f;
  return kRadius * glm::vec2(std::cos(a), std::sin(a));
}

// Distance from `p` to the segment a..b.
float segment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}

// The part of the picture within `reach` of the box lo..hi, with a pixel to spare for the
// soft edge: a stroke is drawn only there.
CanvasArea around(const glm::vec2& lo, const glm::vec2& hi, float reach) {
  const float spare = reach + 2.0f / float(kSize);
  return CanvasArea{lo - spare, hi + spare};
}

// Picture `frame`: the star inked so far and the needle where the ink ends.
std::shared_ptr<engine::Texture> picture(int frame) {
  Canvas canvas("TattooTutorial" + std::to_string(frame), kSize);
  canvas.shade([](const glm::vec2& p) { return glm::length(p) - 2.0f; },
               [](const glm::vec2& p) {
                 return glm::vec4(glm::mix(glm::vec3(0.93f, 0.74f, 0.62f), glm::vec3(0.85f, 0.64f, 0.52f),
                                           glm::length(p) * 0.5f),
                                  1.0f);
               });
  const float drawn = float(kLines) * float(frame) / float(kPictures - 1);
  glm::vec2 needle = starPoint(0);
  for (int i = 0; i < kLines && drawn > float(i); ++i) {
    const glm::vec2 a = starPoint(i), end = glm::mix(a, starPoint(i + 1), glm::min(drawn - float(i), 1.0f));
    needle = end;
    canvas.fill([a, end](const glm::vec2& p) { return segment(p, a, end) - 0.03f; }, glm::vec4(0.12f, 0.1f, 0.18f, 1.0f),
                around(glm::min(a, end), glm::max(a, end), 0.03f));
  }
  canvas.fill([needle](const glm::vec2& p) { return glm::length(p - needle) - 0.08f; }, glm::vec4(0.75f, 0.78f, 0.82f, 1.0f),
              around(needle, needle, 0.08f));
  canvas.fill([needle](const glm::vec2& p) { return glm::length(p - needle) - 0.03f; }, glm::vec4(0.2f, 0.2f, 0.24f, 1.0f),
              around(needle, needle, 0.03f));
  return canvas.texture();
}

}  // namespace

std::shared_ptr<const engine::VideoClip> tutorialClip() {
  // Made once and kept with the other assets: every tattoo level's salon plays the same clip.
  return cached<engine::VideoClip>("TattooTutorial", [] {
    auto clip = std::make_shared<engine::VideoClip>();
    clip->name = "TattooTutorial";
    for (int frame = 0; frame < kPictures; ++frame) clip->pictures.push_back(picture(frame));
    return clip;
  });
}

}  // namespace assets
