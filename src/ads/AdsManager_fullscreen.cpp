// What the three full-screen formats share: one ad or cover at a time, covers that always come
// down, close controls that count real time (a pop-up or the pause panel stops game time), the
// permission for app-open ads, and the publisher's pacing.
#include <cmath>
#include <string>

#include "ads/AdsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Routine.h"
#include "platform/services/Mediation.h"

using services::AdFormat;

namespace {
constexpr double kAppOpenBar = 3.0;     // seconds of real time app-open ads wait after another full-screen ad
constexpr double kStuckCover = 8.0;     // seconds a cover with nothing to show and no close control may stand
constexpr double kLostAdGrace = 2.0;    // seconds an ad gone from the screen may go without its close event

AdCover::Reason coverOf(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return AdCover::Reason::Interstitial;
    case AdFormat::Rewarded: return AdCover::Reason::Rewarded;
    case AdFormat::AppOpen: return AdCover::Reason::AppOpen;
    default: return AdCover::Reason::None;
  }
}
}  // namespace

double AdsManager::realNow() { return engine::Engine::current().time().unscaledTime; }

void AdsManager::update() {
  const double now = realNow();
  engine::Input& input = engine::Engine::current().input();
  if (input.getMouseButtonDown(0) || input.touchCount() > 1) arbiter_.tapped(now);

  // The close controls of the loading cover come after five seconds of real time.
  if (rewardedCycle_.is(FormatCycle::State::Loading) && rewardedCycle_.fire(now)) OpenRewardedAdLoadingCloseBtn();
  if (appOpenCycle_.is(FormatCycle::State::Loading) && appOpenCycle_.fire(now)) OpenAppOpenAdLoadingCloseBtn();

  // An ad the mediation took away without telling: the game is not kept waiting for its close.
  const auto up = arbiter_.onScreen();
  if (!up || services::Mediation::instance().showing(*up)) {
    adGoneSince_ = -1.0;
  } else if (adGoneSince_ < 0.0) {
    adGoneSince_ = now;
  } else if (now - adGoneSince_ > kLostAdGrace) {
    engine::Log::error("AdsManager: the " + std::string(services::formatName(*up)) +
                       " ad left the screen without a close event");
    adGoneSince_ = -1.0;
    fullScreenEnded(*up);
    lowerCover(coverOf(*up), "its ad left the screen");
  }

  // A cover with nothing on screen and no way out never stands for long.
  const bool closeControl = (Rewarded_Ad_LoadingCloseBtn && Rewarded_Ad_LoadingCloseBtn->activeInHierarchy()) ||
                            (AppOpen_Ad_LoadingCloseBtn && AppOpen_Ad_LoadingCloseBtn->activeInHierarchy());
  if (cover_.up() && !arbiter_.onScreen() && !closeControl && now - cover_.raisedAt() > kStuckCover)
    lowerCover(cover_.reason(), "it stood with nothing to show");
}

void AdsManager::raiseCover(AdCover::Reason reason) { cover_.raise(LoadingAdPanel, reason, realNow()); }

bool AdsManager::lowerCover(AdCover::Reason reason, const char* failure) {
  return cover_.lower(LoadingAdPanel, reason, failure);
}

const char* AdsManager::fullScreenRefusal(AdFormat format) const {
  if (cover_.heldByOther(coverOf(format))) return "another ad's loading cover is up";
  if (format == AdFormat::AppOpen && showInterstitialFunctionAlreadyCalled)
    return "an interstitial request is running";
  return arbiter_.refusal(format, realNow(), fullscreen_ad_min_gap);
}

double AdsManager::tapGuardLeft() const { return arbiter_.tapGuardLeft(realNow(), fullscreen_ad_tap_guard); }

void AdsManager::barAppOpen(AdFormat format) {
  allowToShowAppOpen = false;
  // A permission still counting down from an earlier ad would let app-open in over this one.
  if (permitRoutine_ != 0) stopRoutine(permitRoutine_);
  permitRoutine_ = 0;
  arbiter_.shown(format);
}

void AdsManager::fullScreenEnded(AdFormat format) {
  const double now = realNow();
  arbiter_.closed(format, now);
  FormatCycle* cycle = format == AdFormat::Interstitial ? &interstitialCycle_
                       : format == AdFormat::Rewarded   ? &rewardedCycle_
                                                        : &appOpenCycle_;
  if (cycle->is(FormatCycle::State::Showing)) cycle->enter(FormatCycle::State::BackingOff);
}

void AdsManager::PermitToShowAppOpen() {
  // One permission counts down at a time: a new one replaces the one pending.
  if (permitRoutine_ != 0) stopRoutine(permitRoutine_);
  permitRoutine_ = startRoutine(permitAppOpenAfterDelay());
}

engine::Routine AdsManager::permitAppOpenAfterDelay() {
  co_await engine::waitForSecondsRealtime(kAppOpenBar);
  permitRoutine_ = 0;
  allowToShowAppOpen = true;
  if (appOpenCycle_.is(FormatCycle::State::BackingOff)) appOpenCycle_.enter(FormatCycle::State::Idle);
}

float AdsManager::remoteNumber(std::string_view key, float fallback, float most) const {
  const engine::Prefs& prefs = engine::Prefs::instance();
  const float value = prefs.getFloat(key);
  if (std::isfinite(value) && value >= 0.0f && value <= most) return value;
  engine::Log::error("AdsManager: remote \"" + std::string(key) + "\" = " + std::to_string(value) +
                     " is out of range; the default " + std::to_string(fallback) + " is used");
  return fallback;
}
