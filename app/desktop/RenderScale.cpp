#include "desktop/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace {
// A step down comes when the slow frames use more than this share of the budget: the rest is
// room for the frames that come out slower still.
constexpr double kTooSlow = 0.85;
// A step up comes when every frame of the window, drawn finer, would stay under this share.
constexpr double kRoomToGrow = 0.65;
}  // namespace

void RenderScale::hold(float scale) {
  adapting_ = false;
  held_ = std::clamp(std::isfinite(scale) ? scale : 1.0f, kSteps.back(), kSteps.front());
}

double RenderScale::slowFrame() const {
  std::array<double, kWindow> sorted = recent_;
  const std::size_t at = kWindow * 9 / 10;
  std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(at), sorted.end());
  return sorted[at];
}

void RenderScale::record(double seconds) {
  if (!adapting_ || !std::isfinite(seconds)) return;
  recent_[count_++] = seconds;
  if (count_ < kWindow) return;
  count_ = 0;
  const double slow = slowFrame();
  if (slow > kTooSlow * budget_ && step_ + 1 < kSteps.size()) {
    ++step_;
  } else if (step_ > 0) {
    // Taking all of the frame's work to grow with the pixels drawn over-states what the finer
    // picture costs (part of it is per triangle), so a step up is a safe one. The slowest
    // frame must fit, not only the slow tenth: on a busy machine a picture that fits only in
    // the quiet frames runs late in the others.
    const double finer = kSteps[step_ - 1] / kSteps[step_];
    const double slowest = *std::max_element(recent_.begin(), recent_.end());
    if (slowest * finer * finer < kRoomToGrow * budget_) --step_;
  }
}
