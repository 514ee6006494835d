// App-open ads: a full-screen ad when the player comes back to the game from the background.
// A ready ad shows after three seconds behind the loading cover; otherwise one loads behind
// the cover (its close button comes after five seconds) and shows as soon as it arrives. The
// banner and the box ad make room while it is up and come back when it closes.
#include "ads/AdsManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/Mediation.h"

using services::AdFormat;

namespace {
constexpr double kDirectCover = 3.0;       // seconds of real time the cover stands before a ready ad
constexpr double kAfterLoadPause = 0.01;   // seconds of real time between the load and the show
constexpr double kCloseButtonDelay = 5.0;  // seconds of real time before the cover's close button

// The engine's text of a bool.
const char* boolText(bool value) { return value ? "True" : "False"; }
}  // namespace

void AdsManager::AppOpenAdInitialize() {
  debugLog("AppOpenAdInitialize_1");
  if (!show_appopen_ad || !GiveAccess() || !CheckTimeDifference() || !CheckNetworkAvailablity()) return;
  debugLog("AppOpenAdInitialize_2");
  IsAppOpenCallBacksInitialize = true;
  services::AdEvents& events = services::Mediation::instance().events(AdFormat::AppOpen);
  events.revenuePaid.subscribe(whileAlive(&AdsManager::OnAppOpenAdRevenuePaidEvent));
  events.hidden.subscribe(whileAlive(&AdsManager::OnAppOpenDismissedEvent));
  events.clicked.subscribe(whileAlive(&AdsManager::OnAdClickedEvent));
  events.loaded.subscribe(whileAlive(&AdsManager::OnAdLoadedEvent));
  events.loadFailed.subscribe(whileAlive(&AdsManager::OnAdLoadfailedEvent));
  events.displayFailed.subscribe(whileAlive(&AdsManager::OnAdDisplayfailedEvent));
  events.displayed.subscribe(whileAlive(&AdsManager::OnAdDisplayedEvent));
}

void AdsManager::AppOpenAd() {
  // Attempted only in runs in which the rewarded format started.
  if (!allowToShowAppOpen || IsShowingAppOpenAd || !show_appopen_ad || !services::Mediation::instance().isInitialized() ||
      !GiveAccess() || !CheckTimeDifference() || !CheckNetworkAvailablity() || !IsRewardedCallBacksInitialize)
    return;
  // Never over another full-screen ad, its cover or a request under way, nor right after one closed.
  if (fullScreenRefusal(AdFormat::AppOpen) || cover_.up()) return;
  hideLoadingCloseButtons(AdCover::Reason::AppOpen);
  if (services::Mediation::instance().isReady(AdFormat::AppOpen, AppOpenAdID))
    startRoutine(ShowAppOpenAdAvailable_Direct());
  else
    LoadAppOpenAd();
}

void AdsManager::LoadAppOpenAd() {
  if (!isAppOpenAllowedToLoadAd || !show_appopen_ad || !GiveAccess() || !CheckTimeDifference() ||
      !services::Mediation::instance().isInitialized() || !IsAppOpenCallBacksInitialize || !CheckNetworkAvailablity()) {
    engine::Log::error(std::string(boolText(isAppOpenAllowedToLoadAd)) + "isAppOpenAllowedToLoadAd");
    engine::Log::error(std::string(boolText(show_appopen_ad)) + "show_appopen_ad");
    return;
  }
  debugLog("LoadAppOpenAd_LoadingAdPanel");
  raiseCover(AdCover::Reason::AppOpen);
  hideLoadingCloseButtons(AdCover::Reason::AppOpen);
  stopappopenpanelclosebtn = true;
  IsAppOpenAdNotLoaded = false;
  // The close control counts real time, owned by the load: it goes with any change of state.
  cancelInvoke("OpenAppOpenAdLoadingCloseBtn");
  appOpenCycle_.enter(FormatCycle::State::Loading);
  appOpenCycle_.arm(realNow(), kCloseButtonDelay);
  isAppOpenAllowedToLoadAd = false;
  services::Mediation::instance().load(AdFormat::AppOpen, AppOpenAdID);
}

void AdsManager::OpenAppOpenAdLoadingCloseBtn() {
  debugLog("AppOpen_Loading Ad Close Btn_Open");
  if (!stopappopenpanelclosebtn) return;
  debugLog("AppOpen_Loading Ad Close Btn_Open_2");
  if (AppOpen_Ad_LoadingCloseBtn) AppOpen_Ad_LoadingCloseBtn->setActive(true);
}

void AdsManager::AppOpenAdLoadingCloseBtn() {
  debugLog("AppOpen_Ad_Close_BtnClicked");
  // The player gave up waiting: an ad that still arrives stays loaded for the next return.
  IsAppOpenAdNotLoaded = true;
  lowerCover(AdCover::Reason::AppOpen);
  PermitToShowAppOpen();
  if (AppOpen_Ad_LoadingCloseBtn) AppOpen_Ad_LoadingCloseBtn->setActive(false);
}

bool AdsManager::appOpenMayShow() {
  services::Mediation& mediation = services::Mediation::instance();
  return !IsShowingAppOpenAd && show_appopen_ad && mediation.isInitialized() && GiveAccess() && CheckTimeDifference() &&
         IsAppOpenCallBacksInitialize;
}

engine::Routine AdsManager::ShowAppOpenAdAvailable_Direct() {
  if (!appOpenMayShow()) co_return;
  debugLog("ShowAppOpenAdAvailable_Direct_LoadingAdPanel");
  raiseCover(AdCover::Reason::AppOpen);
  co_await engine::waitForSecondsRealtime(kDirectCover);
  while (const double left = tapGuardLeft()) co_await engine::waitForSecondsRealtime(left);
  showAppOpenStep();
}

engine::Routine AdsManager::ShowAppOpenAdAvailable_AfterLoad() {
  if (!appOpenMayShow()) {
    // The load raised the cover; with nothing to show it must not stay over the game.
    lowerCover(AdCover::Reason::AppOpen, "the app-open ad may not show now");
    co_return;
  }
  co_await engine::waitForSecondsRealtime(kAfterLoadPause);
  while (const double left = tapGuardLeft()) co_await engine::waitForSecondsRealtime(left);
  // The player closed the cover meanwhile: the ad stays ready for the next return.
  if (IsAppOpenAdNotLoaded) co_return;
  showAppOpenStep();
}

void AdsManager::showAppOpenStep() {
  services::Mediation& mediation = services::Mediation::instance();
  const char* refused = fullScreenRefusal(AdFormat::AppOpen);
  if (!refused && !mediation.isReady(AdFormat::AppOpen, AppOpenAdID)) refused = "no app-open ad was ready";
  if (refused) {
    // Nothing may show: the cover this attempt raised comes down with it.
    lowerCover(AdCover::Reason::AppOpen, refused);
    return;
  }
  if (IsbannerShowing) bannerhiddenforappopen = true;
  if (isMRECShowing) Mrechiddenforappopen = true;
  HideBanner();
  HideMREC();
  // The return from this ad must not count as a new return to the game, or it would call the
  // next app-open ad: app-open ads are barred until three seconds after it closes.
  barAppOpen(AdFormat::AppOpen);
  appOpenCycle_.enter(FormatCycle::State::Showing);
  mediation.show(AdFormat::AppOpen, AppOpenAdID);
  services::CrashReporter::instance().log("show app open_direct");
}

void AdsManager::OnAdDisplayedEvent(const std::string&, const services::AdInfo&) { IsShowingAppOpenAd = true; }

void AdsManager::OnAppOpenDismissedEvent(const std::string&, const services::AdInfo&) {
  debugLog("OnAppOpenDismissedEvent");
  fullScreenEnded(AdFormat::AppOpen);
  lowerCover(AdCover::Reason::AppOpen);
  IsShowingAppOpenAd = false;
  stopappopenpanelclosebtn = false;
  if (usingBannerAd && bannerhiddenforappopen) {
    bannerhiddenforappopen = false;
    ShowBanner();
  }
  if (usingMREC && Mrechiddenforappopen) {
    Mrechiddenforappopen = false;
    ShowMREC();
  }
  PermitToShowAppOpen();
}

void AdsManager::OnAdDisplayfailedEvent(const std::string&, const services::AdError&, const services::AdInfo&) {
  // The banner and the box ad stay hidden, marked, until an app-open ad closes normally. An ad
  // that was on screen is not any longer: later returns may show app-open ads again.
  IsShowingAppOpenAd = false;
  fullScreenEnded(AdFormat::AppOpen);
  PermitToShowAppOpen();
  lowerCover(AdCover::Reason::AppOpen, "the app-open ad failed to display");
}

void AdsManager::OnAdClickedEvent(const std::string&, const services::AdInfo& adInfo) {
  countClick("ad_appopenclicked", adInfo);
}

void AdsManager::OnAdLoadedEvent(const std::string&, const services::AdInfo&) {
  isAppOpenAllowedToLoadAd = true;
  stopappopenpanelclosebtn = false;
  appOpenCycle_.enter(FormatCycle::State::Ready);
  if (IsAppOpenAdNotLoaded) return;
  if (AppOpen_Ad_LoadingCloseBtn) AppOpen_Ad_LoadingCloseBtn->setActive(false);
  startRoutine(ShowAppOpenAdAvailable_AfterLoad());
}

void AdsManager::OnAdLoadfailedEvent(const std::string&, const services::AdError&) {
  isAppOpenAllowedToLoadAd = true;
  stopappopenpanelclosebtn = false;
  appOpenCycle_.enter(FormatCycle::State::Idle);
  lowerCover(AdCover::Reason::AppOpen, "no app-open ad came");
}
