/*
 * Turns the ad views the mediation reports as shown into pixel boxes, and finds which one a press
 * lands on. The press test goes through the same area computation that callers can draw from, so
 * both agree when given the same screen size. Nothing is kept between calls.
 */
#include "platform/services/AdViews.h"

#include <algorithm>

#include "platform/services/LocalMediation.h"

namespace services {
namespace {

constexpr glm::vec2 kPhone{720.0f, 1280.0f};  // the layout the game is drawn for, pixels

// The top left corner of a box of `size` placed at `position` on the screen.
glm::vec2 placed(AdViewPosition position, const glm::vec2& size, const glm::vec2& screen) {
  switch (position) {
    case AdViewPosition::TopCenter: return {(screen.x - size.x) * 0.5f, 0.0f};
    case AdViewPosition::BottomCenter: return {(screen.x - size.x) * 0.5f, screen.y - size.y};
    case AdViewPosition::TopLeft: return {0.0f, 0.0f};
    case AdViewPosition::BottomLeft: return {0.0f, screen.y - size.y};
    case AdViewPosition::Centered: return (screen - size) * 0.5f;
  }
  return {0.0f, 0.0f};
}

}  // namespace

float AdViews::pointPixels(int width, int height) {
  // The smaller ratio wins, so the scaled layout fits both ways: 1080 x 1920 gives 2 * 1.5 = 3
  // pixels per point, 1920 x 1080 gives 2 * 0.84375 = 1.6875.
  return 2.0f * std::min(float(width) / kPhone.x, float(height) / kPhone.y);
}

std::optional<AdViews::Area> AdViews::area(const LocalMediation& mediation, AdFormat format, int width, int height) {
  if (format != AdFormat::Banner && format != AdFormat::Mrec) return std::nullopt;
  const auto shown = mediation.shownAd(format);
  if (!shown) return std::nullopt;
  const glm::vec2 screen(float(std::max(width, 0)), float(std::max(height, 0)));
  const float pt = pointPixels(width, height);
  Area a;
  if (format == AdFormat::Banner) {
    // An adaptive banner's strip spans the screen; its picture keeps the banner's shape.
    const glm::vec2 picture = glm::min(kBannerPoints * pt, screen);
    const glm::vec2 strip = shown->adaptive ? glm::vec2(screen.x, std::min(kAdaptiveStripPoints * pt, screen.y)) : picture;
    const glm::vec2 corner = placed(shown->position, strip, screen);
    // Centres the picture in its strip: adaptive at 1080 x 1920, a 960 x 150 picture in a 1080 x
    // 168 strip is inset by 60 and 9.
    const glm::vec2 inner = corner + (strip - picture) * 0.5f;
    a.strip = Box{corner, corner + strip};
    a.picture = Box{inner, inner + picture};
  } else {
    const glm::vec2 size = glm::min(kMrecPoints * pt, screen);
    const glm::vec2 corner = placed(shown->position, size, screen);
    a.strip = a.picture = Box{corner, corner + size};
  }
  return a;
}

std::optional<AdFormat> AdViews::at(const LocalMediation& mediation, const glm::vec2& p, int width, int height) {
  // Order decides overlaps: the first strip containing the point wins, including its margins
  // around the picture.
  for (const AdFormat f : {AdFormat::Mrec, AdFormat::Banner})
    if (const auto a = area(mediation, f, width, height); a && a->strip.contains(p)) return f;
  return std::nullopt;
}

}  // namespace services
