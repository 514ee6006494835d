/*
 * Measures how much of a masked target picture the painted canvas already matches. The target and
 * threshold are turned into a lowest and highest colour per pixel, and recount() compares the
 * whole canvas with these bounds. Between recounts PaintSphere blends against the same bounds and
 * adds each stamp's difference to the count. A changed target, threshold or canvas size makes the
 * bounds stale, and they must be rebuilt before counting goes on.
 */
#include "platform/packages/painting/ChangeCounter.h"

#include <algorithm>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Texture.h"
#include "platform/packages/painting/PaintableTexture.h"
#include "platform/packages/painting/PixelSpan.h"

namespace paint {

void ChangeCounter::setTarget(std::shared_ptr<const engine::Texture> targetAndMask) {
  target_ = std::move(targetAndMask);
  boundsFresh_ = false;
  recount();
}

void ChangeCounter::setThreshold(int threshold) {
  threshold_ = std::clamp(threshold, 0, 255);
  boundsFresh_ = false;
  recount();
}

float ChangeCounter::percentage() const {
  if (maskPixels_ <= 0) return 0.0f;
  return float(100.0 * double(matching_) / double(maskPixels_));
}

void ChangeCounter::recount() {
  // Cleared first, so the returns below for a missing target or canvas leave a share of zero.
  matching_ = 0;
  PaintableTexture* paintable = findPaintable();
  const engine::Texture* canvas = paintable ? paintable->texture().get() : nullptr;
  if (!target_) {
    maskPixels_ = 0;
    boundsFresh_ = false;
    return;
  }
  // Without a painted picture yet, the mask is measured at the target's own size.
  const int width = canvas ? canvas->width() : target_->width();
  const int height = canvas ? canvas->height() : target_->height();
  // Rebuilding costs a pass over every pixel, so a recount with the same target, threshold and
  // size reuses the bounds.
  if (!boundsFresh_ || width != boundsWidth_ || height != boundsHeight_) rebuildBounds(width, height);
  if (!canvas) return;
  matching_ = span::countWithin(reinterpret_cast<const std::uint8_t*>(canvas->data()), lowBounds(), highBounds(),
                                width * height);
}

void ChangeCounter::awake() {
  if (PaintableTexture* paintable = findPaintable()) paintable->counter_ = this;
}

void ChangeCounter::onEnable() { recount(); }

void ChangeCounter::rebuildBounds(int width, int height) {
  boundsFresh_ = true;
  boundsWidth_ = width;
  boundsHeight_ = height;
  const std::size_t pixels = std::size_t(width) * std::size_t(height);
  low_.resize(pixels);
  high_.resize(pixels);
  maskPixels_ = 0;
  const bool sameSize = target_->width() == width && target_->height() == height;
  const int t = threshold_;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A target of another size is read at the pixel's centre.
      const glm::u8vec4 want =
          sameSize ? target_->getPixel(x, y)
                   : target_->sample({(float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height)});
      // Bounds share the canvas's row-by-row layout, so one offset serves both in
      // PaintSphere::stamp().
      const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
      if (want.a > 127) {
        ++maskPixels_;
        // With threshold 8, a wanted 5 accepts 0..13 and a wanted 250 accepts 242..255. Alpha
        // accepts 0..255, so the canvas's own alpha does not matter.
        low_[i] = glm::u8vec4(std::max(want.r - t, 0), std::max(want.g - t, 0), std::max(want.b - t, 0), 0);
        high_[i] = glm::u8vec4(std::min(want.r + t, 255), std::min(want.g + t, 255), std::min(want.b + t, 255), 255);
      } else {
        // Lowest above highest shuts pixels outside the mask out of the count without a separate
        // mask test.
        low_[i] = glm::u8vec4(255);  // no colour lies in these bounds
        high_[i] = glm::u8vec4(0);
      }
    }
}

// False after the target is set to null, since recount() leaves the bounds stale; stamps then go
// uncounted.
bool ChangeCounter::follows(const engine::Texture& canvas) const {
  return boundsFresh_ && boundsWidth_ == canvas.width() && boundsHeight_ == canvas.height();
}

PaintableTexture* ChangeCounter::findPaintable() {
  if (!paintable_) paintable_ = gameObject().getComponent<PaintableTexture>();
  return paintable_.get();
}

static const bool registered =
    engine::reflect::type<ChangeCounter>("ChangeCounter")
        .printAs([](const ChangeCounter& c) { return engine::reflect::formatNumber(c.percentage()); })
        .property("percentage", [](ChangeCounter& c) { return engine::reflect::formatNumber(c.percentage()); })
        .property("matchingPixels", [](ChangeCounter& c) { return std::to_string(c.matchingPixels()); })
        .property("maskPixels", [](ChangeCounter& c) { return std::to_string(c.maskPixels()); })
        .property(
            "threshold", [](ChangeCounter& c) { return std::to_string(c.threshold()); },
            [](ChangeCounter& c, const engine::reflect::Arg& a) {
              if (a.kind != engine::reflect::Arg::Kind::Number) return false;
              // Clamped before the cast, as a double outside int's range has no defined
              // conversion; 8.9 becomes 8.
              c.setThreshold(int(std::clamp(a.number, 0.0, 255.0)));
              return true;
            })
        .op("recount", &ChangeCounter::recount)
        .done();

}  // namespace paint
