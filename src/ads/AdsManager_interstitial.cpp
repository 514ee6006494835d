// Interstitials: full-screen ads at the game's natural breaks. Nothing loads at start-up; the
// game preloads at moments of its choosing, and a show request waits a short buffer, loads
// if needed, looks for a ready ad three times two seconds apart, shows it, and then hands
// control back through the caller's continuation.
#include <string>
#include <utility>
#include <vector>

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Routine.h"
#include "platform/services/Mediation.h"

namespace {
using services::AdFormat;
constexpr double kLook = 2.0;         // seconds of real time between looks for a ready ad
constexpr double kShowDelay = 0.01;   // seconds of real time between the decision and the show
}  // namespace

// When one of the gates refuses, the handlers stay unsubscribed and the flag is not set here.
// Loading and showing both test that flag, so a start refused while offline leaves them doing
// nothing until this runs again with the gates open.
void AdsManager::InitializeApplovinInterstitialAds() {
  debugLog("InitializeApplovinInterstitialAds_1");
  if (!show_interstitial_ad || !GiveAccess() || !CheckTimeDifference() || !CheckNetworkAvailablity()) return;
  debugLog("InitializeApplovinInterstitialAds_2");
  IsInterstitialCallBacksInitialize = true;
  services::AdEvents& events = services::Mediation::instance().events(AdFormat::Interstitial);
  events.revenuePaid.subscribe(whileAlive(&AdsManager::OnInterstitialAdRevenuePaidEvent));
  events.loaded.subscribe(whileAlive(&AdsManager::OnInterstitialLoadedEvent));
  events.loadFailed.subscribe(whileAlive(&AdsManager::OnInterstitialLoadFailedEvent));
  events.displayed.subscribe(whileAlive(&AdsManager::OnInterstitialDisplayedEvent));
  events.clicked.subscribe(whileAlive(&AdsManager::OnInterstitialClickedEvent));
  events.hidden.subscribe(whileAlive(&AdsManager::OnInterstitialHiddenEvent));
  events.displayFailed.subscribe(whileAlive(&AdsManager::OnInterstitialAdFailedToDisplayEvent));
}

void AdsManager::LoadApplovinInterstitial(bool needloadingpanel) {
  if (!isInterstitialAllowedToLoadAd || !show_interstitial_ad || !GiveAccess() || !CheckTimeDifference() ||
      !CheckNetworkAvailablity() || !IsInterstitialCallBacksInitialize)
    return;
  if (needloadingpanel) raiseCover(AdCover::Reason::Interstitial);
  if (services::Mediation::instance().isReady(AdFormat::Interstitial, InterstitialID)) return;
  isInterstitialAllowedToLoadAd = false;
  interstitialCycle_.enter(FormatCycle::State::Loading);
  services::Mediation::instance().load(AdFormat::Interstitial, InterstitialID);
}

void AdsManager::ShowInterstitialAfterBuffer(std::function<void()> callBack, float waitTime) {
  // One request at a time: a second one joins the running one, and its continuation runs
  // when that one ends, so a screen waiting on it is never left behind its cover.
  if (showInterstitialFunctionAlreadyCalled) {
    if (callBack) {
      engine::Log::info("AdsManager: an interstitial request is running; this one's continuation follows it");
      joinedCallbacks_.push_back(std::move(callBack));
    }
    return;
  }
  showInterstitialFunctionAlreadyCalled = true;
  startRoutine(ShowingInterstitialAfterBuffer(std::move(callBack), waitTime));
}

engine::Routine AdsManager::ShowingInterstitialAfterBuffer(std::function<void()> callBack, float waitTime) {
  if (!CheckNetworkAvailablity()) {
    lowerCover(AdCover::Reason::Interstitial, "no network");
    callCallbackFunctions(callBack);
    co_return;
  }
  co_await engine::waitForSecondsRealtime(waitTime);
  engine::Log::info("Start Waiting Time== " + engine::reflect::formatNumber(waitTime));
  LoadApplovinInterstitial(true);
  const char* const fetched[] = {"Ad is fetched after 2 seconds...", "Ad is fetched after 4 seconds...",
                                 "Ad is fetched after 6 seconds..."};
  const char* const looks[] = {"2.0 SECONDS K BD", "4.0 SECONDS K BD", "6.0 SECONDS K BD"};
  for (int look = 0; look < 3; ++look) {
    co_await engine::waitForSecondsRealtime(kLook);
    engine::Log::info(looks[look]);
    if (IsInterstitialAdIsReady()) {
      if (IsDebuging) engine::Log::info(fetched[look]);
      ShowInterstitial();
      callCallbackFunctions(callBack);
      co_return;
    }
  }
  lowerCover(AdCover::Reason::Interstitial, "no interstitial was ready in time");
  callCallbackFunctions(callBack);
}

void AdsManager::callCallbackFunctions(const std::function<void()>& c) {
  showInterstitialFunctionAlreadyCalled = false;
  // The continuations of requests that joined this one run after its own, each once.
  std::vector<std::function<void()>> joined;
  joined.swap(joinedCallbacks_);
  if (c) {
    engine::Log::info("Custom Function of BufferFunctionality is Called After Buffering");
    c();
  }
  for (const std::function<void()>& next : joined) {
    engine::Log::info("Custom Function of BufferFunctionality is Called After Buffering");
    next();
  }
}

const char* AdsManager::interstitialGateRefusal() {
  if (!show_interstitial_ad) return "interstitials are switched off";
  if (!GiveAccess()) return "this device is blocked";
  if (!CheckTimeDifference()) return "the click limit pause is in force";
  if (!CheckNetworkAvailablity()) return "no network";
  if (!IsInterstitialCallBacksInitialize) return "interstitials did not start in this run";
  return nullptr;
}

void AdsManager::ShowInterstitial() {
  // A show the gates refuse ends the request: the cover it raised comes down with it.
  if (const char* refused = interstitialGateRefusal()) {
    lowerCover(AdCover::Reason::Interstitial, refused);
    return;
  }
  // Another full-screen ad or cover is up, or the gap since the last is short: nothing shows,
  // and the first-run skip count is kept for a request that could have shown.
  if (const char* refused = fullScreenRefusal(AdFormat::Interstitial)) {
    lowerCover(AdCover::Reason::Interstitial, refused);
    return;
  }
  hideLoadingCloseButtons(AdCover::Reason::Interstitial);
  engine::Prefs& prefs = engine::Prefs::instance();
  // The first levels of an installation may be kept free of interstitials by the publisher.
  if (prefs.getInt(PrefKeys::UnlockedLevels) < interstitial_free_levels) {
    lowerCover(AdCover::Reason::Interstitial, "the first levels are played without interstitials");
    return;
  }
  const float skips = prefs.getFloat(PrefKeys::InterstitialCallAfter);
  if (skips > 0) {
    // A first-run request the skip count swallows shows nothing; the cover it raised goes too.
    prefs.setFloat(PrefKeys::InterstitialCallAfter, skips - 1);
    lowerCover(AdCover::Reason::Interstitial);
    return;
  }
  startRoutine(ShowingInterstitial());
}

engine::Routine AdsManager::ShowingInterstitial() {
  co_await engine::waitForSecondsRealtime(kShowDelay);
  // An ad never appears under the finger that was pressing the game.
  while (const double left = tapGuardLeft()) co_await engine::waitForSecondsRealtime(left);
  if (const char* refused = fullScreenRefusal(AdFormat::Interstitial)) {
    lowerCover(AdCover::Reason::Interstitial, refused);
    co_return;
  }
  barAppOpen(AdFormat::Interstitial);
  interstitialCycle_.enter(FormatCycle::State::Showing);
  services::Mediation::instance().show(AdFormat::Interstitial, InterstitialID);
}

bool AdsManager::IsInterstitialAdIsReady() {
  const bool ready = services::Mediation::instance().isReady(AdFormat::Interstitial, InterstitialID);
  if (ready) engine::Log::info("Interstitial ad is ready");
  return ready;
}

bool AdsManager::CheckIsInterstitialCallBacksInitialize() { return IsInterstitialCallBacksInitialize; }

void AdsManager::OnInterstitialLoadedEvent(const std::string&, const services::AdInfo& adInfo) {
  isInterstitialAllowedToLoadAd = true;
  if (interstitialCycle_.is(FormatCycle::State::Loading)) interstitialCycle_.enter(FormatCycle::State::Ready);
  engine::Log::info("Interstitial loaded from " + adInfo.networkName);
}

void AdsManager::OnInterstitialLoadFailedEvent(const std::string&, const services::AdError&) {
  // No retry: the next preload or request loads again.
  isInterstitialAllowedToLoadAd = true;
  if (interstitialCycle_.is(FormatCycle::State::Loading)) interstitialCycle_.enter(FormatCycle::State::Idle);
  debugLog("OnInterstitialLoadFailedEvent_LoadingAdPanel");
  lowerCover(AdCover::Reason::Interstitial, "no interstitial came");
}

void AdsManager::OnInterstitialDisplayedEvent(const std::string&, const services::AdInfo&) {
  debugLog("OnInterstitialDisplayedEvent_LoadingAdPanel");
  lowerCover(AdCover::Reason::Interstitial);
}

void AdsManager::OnInterstitialClickedEvent(const std::string&, const services::AdInfo& adInfo) {
  countClick("ad_interstitial_clicked", adInfo);
}

void AdsManager::OnInterstitialHiddenEvent(const std::string&, const services::AdInfo&) {
  fullScreenEnded(AdFormat::Interstitial);
  PermitToShowAppOpen();
  debugLog("OnInterstitialHiddenEvent_LoadingAdPanel");
  lowerCover(AdCover::Reason::Interstitial);
}

void AdsManager::OnInterstitialAdFailedToDisplayEvent(const std::string&, const services::AdError&,
                                                      const services::AdInfo&) {
  fullScreenEnded(AdFormat::Interstitial);
  PermitToShowAppOpen();
  debugLog("OnInterstitialAdFailedToDisplayEvent_LoadingAdPanel");
  lowerCover(AdCover::Reason::Interstitial, "the interstitial failed to display");
}
