#pragma once
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
}

// The "Loading Ad..." cover and the reason it stands: the format whose request raised it. Only
// that format's paths lower it, and every path that ends the reason does; a cover lowered for
// a failure says so in one log line, so a player is never left under a cover nobody owns.
class AdCover {
public:
  enum class Reason { None, Interstitial, Rewarded, AppOpen };

  // The reason as the log line names it.
  static const char* name(Reason reason);

  Reason reason() const { return reason_; }
  bool up() const { return reason_ != Reason::None; }
  // True when the cover stands for another format than `reason`.
  bool heldByOther(Reason reason) const { return up() && reason_ != reason; }
  // Real time the cover went up.
  double raisedAt() const { return raisedAt_; }

  // Puts `panel` up for `reason` at real time `now`; a cover another format holds stays its own.
  bool raise(const engine::Ref<engine::GameObject>& panel, Reason reason, double now);
  // Takes `panel` down when it stands for `reason`; with `failure`, logs why. False when the
  // cover was not this reason's to lower.
  bool lower(const engine::Ref<engine::GameObject>& panel, Reason reason, const char* failure = nullptr);

private:
  Reason reason_ = Reason::None;  // whose request holds the cover up
  double raisedAt_ = 0.0;         // real time it went up
};
