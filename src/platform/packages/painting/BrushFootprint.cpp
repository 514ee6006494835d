/*
 * Turns brush settings into rows of fixed-point channel weights, limiting the settings to their
 * ranges first so that equal brushes compare equal and the last build is reused.
 */
#include "platform/packages/painting/BrushFootprint.h"

#include <algorithm>
#include <cmath>

#include "platform/packages/painting/PixelSpan.h"

namespace paint {

void BrushFootprint::update(float radius, float hardness, float opacity, bool copyAlpha) {
  if (!(radius >= 0.0f)) radius = -1.0f;  // negative or not a number: no brush
  radius = std::min(radius, kMaxRadius);
  hardness = std::isnan(hardness) ? 1.0f : std::clamp(hardness, 0.0f, 1.0f);
  opacity = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f);
  if (built_ && radius == radius_ && hardness == hardness_ && opacity == opacity_ && copyAlpha == copyAlpha_) return;
  built_ = true;
  radius_ = radius;
  hardness_ = hardness;
  opacity_ = opacity;
  copyAlpha_ = copyAlpha;
  rows_.clear();
  weights_.clear();
  reach_ = 0;
  // The rows stay empty, and empty() then tells paintAt() to paint nothing.
  if (radius < 0.0f || opacity <= 0.0f) return;

  reach_ = int(radius);
  const float inner = hardness * radius;  // full strength up to here, then a smooth fade
  for (int dy = -reach_; dy <= reach_; ++dy) {
    const int half = int(std::sqrt(std::max(0.0f, radius * radius - float(dy * dy))));
    // Rounded up to whole chunks: half 2 covers 5 pixels and is stored as 8, the last 3 weighing
    // zero.
    const int pixels = (2 * half + 1 + span::kChunk - 1) / span::kChunk * span::kChunk;
    rows_.push_back(Row{dy, -half, pixels, int(weights_.size())});
    for (int i = 0; i < pixels; ++i) {
      const int dx = i - half;
      float strength = 0.0f;
      if (dx <= half) {
        const float d = std::sqrt(float(dx * dx + dy * dy));
        // At hardness 1 the divisor is zero, so pixels within inner must take the first branch.
        // With radius 4 and hardness 0.5, distance 3 gives t 0.5, strength 0.5 and, at full
        // opacity, weight 128.
        const float t = d <= inner ? 1.0f : std::clamp((radius - d) / (radius - inner), 0.0f, 1.0f);
        strength = t * t * (3.0f - 2.0f * t);
      }
      const auto w = std::uint16_t(std::lround(strength * opacity * 256.0f));
      weights_.insert(weights_.end(), {w, w, w, copyAlpha ? w : std::uint16_t(0)});
    }
  }
}

}  // namespace paint
