/*
 * Keeps one holder at a time for the loading cover: raise claims it, lower gives it back, and both
 * return false while another format holds it.
 */
#include "ads/AdCover.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

const char* AdCover::name(Reason reason) {
  switch (reason) {
    case Reason::None: return "nothing";
    case Reason::Interstitial: return "interstitial request";
    case Reason::Rewarded: return "rewarded request";
    case Reason::AppOpen: return "app-open ad";
  }
  return "nothing";
}

bool AdCover::raise(const engine::Ref<engine::GameObject>& panel, Reason reason, double now) {
  if (heldByOther(reason)) return false;
  // Raising again for the same reason keeps the first time: raised at 10 and again at 12,
  // raisedAt_ stays 10.
  if (reason_ != reason) raisedAt_ = now;
  reason_ = reason;
  if (panel) panel->setActive(true);
  return true;
}

bool AdCover::lower(const engine::Ref<engine::GameObject>& panel, Reason reason, const char* failure) {
  // A cover nobody holds (shown by hand) goes with any format's lowering.
  const bool shown = panel && panel->activeSelf();
  if (heldByOther(reason) || (!up() && !shown)) return false;
  // Read before reason_ is cleared, since the log line depends on who held the cover.
  const bool wasOurs = reason_ == reason;
  reason_ = Reason::None;
  if (panel) panel->setActive(false);
  if (failure && wasOurs)
    engine::Log::error(std::string("AdsManager: the loading cover of the ") + name(reason) + " came down: " + failure);
  return true;
}
