/*
 * Refuses or allows a full-screen ad by what is on screen and by the time since closed() last
 * recorded a close.
 */
#include "ads/FullScreenArbiter.h"

void FullScreenArbiter::closed(AdFormat format, double now) {
  if (onScreen_ != format) return;
  onScreen_.reset();
  lastClose_ = now;
}

const char* FullScreenArbiter::refusal(AdFormat format, double now, double minGap) const {
  if (onScreen_) return "another full-screen ad is on screen";
  // Infinite until a first close, so neither gap below can refuse the first ad.
  const double sinceClose = now - lastClose_;
  if (format == AdFormat::AppOpen && sinceClose < kAppOpenAfterClose) return "a full-screen ad closed moments ago";
  if (format != AdFormat::Rewarded && sinceClose < minGap) return "too soon after the last full-screen ad";
  return nullptr;
}

double FullScreenArbiter::tapGuardLeft(double now, double guard) const {
  // Tap at 10.0 with guard 0.5: at 10.2 there is 0.3 left.
  const double left = lastTap_ + guard - now;
  return left > 0 ? left : 0.0;
}
