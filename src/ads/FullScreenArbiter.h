#pragma once
#include <limits>
#include <optional>

#include "platform/services/Mediation.h"

// One full-screen ad at a time. Knows which interstitial, rewarded or app-open ad the game has
// put up, when the last one closed and when the player last touched the screen, and answers
// whether another may go up now under the publisher's pacing.
class FullScreenArbiter {
public:
  using AdFormat = services::AdFormat;

  // Seconds of real time after any full-screen ad closes before an app-open ad may follow.
  static constexpr double kAppOpenAfterClose = 3.0;

  // The full-screen ad the game put up and that has not closed; none.
  std::optional<AdFormat> onScreen() const { return onScreen_; }
  // The game asked the mediation to show `format`.
  void shown(AdFormat format) { onScreen_ = format; }
  // The ad of `format` closed or failed at `now`; another format's close changes nothing.
  void closed(AdFormat format, double now);
  // The player touched the screen at `now`.
  void tapped(double now) { lastTap_ = now; }

  // Why a full-screen ad of `format` may not go up at `now` with `minGap` seconds between
  // full-screen ads (the rewarded ad the player asked for is exempt from the gap); null when it may.
  const char* refusal(AdFormat format, double now, double minGap) const;
  // Seconds still to wait at `now` so that no full-screen ad appears within `guard` of a tap.
  double tapGuardLeft(double now, double guard) const;

private:
  static constexpr double kLongAgo = -std::numeric_limits<double>::infinity();
  std::optional<AdFormat> onScreen_;  // the full-screen ad up now
  double lastClose_ = kLongAgo;       // when the last full-screen ad closed or failed
  double lastTap_ = kLongAgo;         // when the player last touched the screen
};
