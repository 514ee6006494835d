// Rewarded ads: the player watches one for a favour of the game. A ready ad shows at once;
// otherwise it loads behind the loading cover, whose close button comes after five seconds of
// real time (a pop-up may have stopped game time), and shows a second after it arrives. The
// favour handed over with the request is paid when the network says the reward was earned,
// once, and a pop-up congratulates the player. The block list does not apply.
#include <optional>
#include <string>
#include <utility>

#include "ads/AdsManager.h"
#include "frontend/PopUpManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/Mediation.h"

namespace {
using services::AdFormat;
constexpr double kCloseButtonAfter = 5.0;  // seconds of real time before the cover's close button may come
constexpr double kDirectDelay = 0.01;      // seconds of real time before a ready ad shows
constexpr double kAfterLoadDelay = 1.0;    // seconds of real time between the load and the show
constexpr double kNoticeTime = 1.5;        // seconds of real time the no-ad notice stays
}  // namespace

void AdsManager::InitializeApplovinRewardedAds() {
  debugLog("InitializeApplovinRewardedAds_1");
  if (!show_rewarded_ad || !CheckTimeDifference() || !CheckNetworkAvailablity()) return;
  debugLog("InitializeApplovinRewardedAds_2");
  IsRewardedCallBacksInitialize = true;
  services::AdEvents& events = services::Mediation::instance().events(AdFormat::Rewarded);
  events.revenuePaid.subscribe(whileAlive(&AdsManager::OnRewardedAdRevenuePaidEvent));
  events.loaded.subscribe(whileAlive(&AdsManager::OnRewardedAdLoadedEvent));
  events.loadFailed.subscribe(whileAlive(&AdsManager::OnRewardedAdLoadFailedEvent));
  events.displayed.subscribe(whileAlive(&AdsManager::OnRewardedAdDisplayedEvent));
  events.clicked.subscribe(whileAlive(&AdsManager::OnRewardedAdClickedEvent));
  events.hidden.subscribe(whileAlive(&AdsManager::OnRewardedAdHiddenEvent));
  events.displayFailed.subscribe(whileAlive(&AdsManager::OnRewardedAdFailedToDisplayEvent));
  events.rewardReceived.subscribe(whileAlive(&AdsManager::OnRewardedAdReceivedRewardEvent));
}

void AdsManager::FetchAndCheckRewardedAd(const std::string& rewardID, int rewardint) {
  const auto grant = rewardGrants.find(rewardID);
  FetchAndCheckRewardedAd(
      RewardRequest{rewardID, rewardint, grant == rewardGrants.end() ? RewardRequest::Grant() : grant->second});
}

void AdsManager::FetchAndCheckRewardedAd(RewardRequest request) {
  hideLoadingCloseButtons(AdCover::Reason::Rewarded);
  if (show_rewarded_ad && CheckTimeDifference() && CheckNetworkAvailablity() && IsRewardedCallBacksInitialize) {
    // Another full-screen ad or its cover is up: the player hears that no ad can come now.
    if (const char* refused = fullScreenRefusal(AdFormat::Rewarded)) {
      engine::Log::error(std::string("AdsManager: no rewarded ad now: ") + refused);
      startRoutine(NoAdHidePanel());
      return;
    }
    // A later request takes the place of one still loading: only its reward is granted.
    sName = request.kind;
    temp = request.level;
    pendingReward_ = std::move(request);
    if (services::Mediation::instance().isReady(AdFormat::Rewarded, RewardedID)) {
      startRoutine(ShowRewardedAd_Direct());
    } else if (rewardedCycle_.is(FormatCycle::State::Loading)) {
      // The load on its way serves this request. One the player stopped waiting for is waited
      // for again, behind the cover with its close control to come; one still waited for
      // keeps its close control, or the time it comes at.
      if (IsRewardedAdNotLoaded) {
        engine::Log::info("AdsManager: a rewarded load is still on its way; it serves this request");
        IsRewardedAdNotLoaded = false;
        raiseCover(AdCover::Reason::Rewarded);
        rewardedCycle_.arm(realNow(), kCloseButtonAfter);
      } else if (!rewardedCycle_.armed()) {
        OpenRewardedAdLoadingCloseBtn();
      }
      stoprewardpanelclosebtn = true;
    } else {
      LoadApplovinRewardedAd();
    }
    return;
  }
  debugLog("ShowRewarded Ad Not Available");
  lowerCover(AdCover::Reason::Rewarded);
  startRoutine(NoAdHidePanel());
  PermitToShowAppOpen();
}

engine::Routine AdsManager::ShowRewardedAd_Direct() {
  debugLog("ShowRewardedAd_Direct_LoadingAdPanel");
  raiseCover(AdCover::Reason::Rewarded);
  co_await engine::waitForSecondsRealtime(kDirectDelay);
  while (const double left = tapGuardLeft()) co_await engine::waitForSecondsRealtime(left);
  if (services::Mediation::instance().isReady(AdFormat::Rewarded, RewardedID) && !fullScreenRefusal(AdFormat::Rewarded))
    showRewardedAd();
  else
    startRoutine(NoAdHidePanel());
}

void AdsManager::LoadApplovinRewardedAd() {
  // While a load is in flight a new request only re-targets the reward; that load serves it.
  if (!isRewardedAllowedToLoadAd || !show_rewarded_ad || !CheckTimeDifference() || !CheckNetworkAvailablity() ||
      !IsRewardedCallBacksInitialize)
    return;
  debugLog("LoadApplovinRewardedAd_LoadingAdPanel");
  raiseCover(AdCover::Reason::Rewarded);
  IsRewardedAdNotLoaded = false;
  stoprewardpanelclosebtn = true;
  hideLoadingCloseButtons(AdCover::Reason::Rewarded);
  isRewardedAllowedToLoadAd = false;
  // The close control counts real time, owned by the load: it goes with any change of state.
  cancelInvoke("OpenRewardedAdLoadingCloseBtn");
  rewardedCycle_.enter(FormatCycle::State::Loading);
  rewardedCycle_.arm(realNow(), kCloseButtonAfter);
  services::Mediation::instance().load(AdFormat::Rewarded, RewardedID);
}

void AdsManager::OpenRewardedAdLoadingCloseBtn() {
  debugLog("Rewarded_Loading Ad Close Btn_Open");
  if (!stoprewardpanelclosebtn) return;
  debugLog("Rewarded_Loading Ad Close Btn_Open_2");
  setShown(Rewarded_Ad_LoadingCloseBtn, true);
}

void AdsManager::RewardedAdLoadingCloseBtn() {
  debugLog("Rewarded_Ad_Close_BtnClicked Ad_AfterLoad");
  // The load goes on; when it ends it only resets the load flags.
  IsRewardedAdNotLoaded = true;
  lowerCover(AdCover::Reason::Rewarded);
  PermitToShowAppOpen();
  setShown(Rewarded_Ad_LoadingCloseBtn, false);
}

void AdsManager::OnRewardedAdLoadedEvent(const std::string&, const services::AdInfo& adInfo) {
  isRewardedAllowedToLoadAd = true;
  stoprewardpanelclosebtn = false;
  rewardedCycle_.enter(FormatCycle::State::Ready);
  if (!IsRewardedAdNotLoaded) startRoutine(ShowRewardedAd_AfterLoad());
  engine::Log::error("Rewarded_Loaded_AD_INFO" + adInfo.toString());
}

engine::Routine AdsManager::ShowRewardedAd_AfterLoad() {
  co_await engine::waitForSecondsRealtime(kAfterLoadDelay);
  while (const double left = tapGuardLeft()) co_await engine::waitForSecondsRealtime(left);
  // The player closed the cover in that second: the ad stays ready for the next request.
  if (IsRewardedAdNotLoaded) co_return;
  const char* refused = fullScreenRefusal(AdFormat::Rewarded);
  if (!refused && !services::Mediation::instance().isReady(AdFormat::Rewarded, RewardedID))
    refused = "the rewarded ad was no longer ready";
  if (refused) {
    // The cover it waited behind goes, and the player hears that no ad came.
    lowerCover(AdCover::Reason::Rewarded, refused);
    startRoutine(NoAdHidePanel());
    co_return;
  }
  showRewardedAd();
  debugLog("ShowRewarded Ad_AfterLoad");
  crumb("Show Rewarded Ad_AfterLoad");
}

void AdsManager::OnRewardedAdLoadFailedEvent(const std::string&, const services::AdError&) {
  stoprewardpanelclosebtn = false;
  isRewardedAllowedToLoadAd = true;
  rewardedCycle_.enter(FormatCycle::State::Idle);
  // The player already gave up waiting: no notice follows.
  if (IsRewardedAdNotLoaded) return;
  debugLog("RewardedAdFailTOLoad");
  lowerCover(AdCover::Reason::Rewarded, "no rewarded ad came");
  startRoutine(NoAdHidePanel());
  PermitToShowAppOpen();
}

engine::Routine AdsManager::NoAdHidePanel() {
  lowerCover(AdCover::Reason::Rewarded);
  setShown(NoAdAvailablePanel, true);
  co_await engine::waitForSecondsRealtime(kNoticeTime);
  setShown(NoAdAvailablePanel, false);
}

void AdsManager::showRewardedAd() {
  barAppOpen(AdFormat::Rewarded);
  rewardedCycle_.enter(FormatCycle::State::Showing);
  rewardOwed_ = true;
  services::Mediation::instance().show(AdFormat::Rewarded, RewardedID);
}

void AdsManager::OnRewardedAdDisplayedEvent(const std::string&, const services::AdInfo&) {}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const services::AdError&,
                                                  const services::AdInfo&) {
  rewardOwed_ = false;
  fullScreenEnded(AdFormat::Rewarded);
  lowerCover(AdCover::Reason::Rewarded, "the rewarded ad failed to display");
  PermitToShowAppOpen();
}

void AdsManager::OnRewardedAdClickedEvent(const std::string&, const services::AdInfo& adInfo) {
  countClick("ad_rewarded_clicked", adInfo);
}

void AdsManager::OnRewardedAdHiddenEvent(const std::string&, const services::AdInfo&) {
  // An ad closed before it said the reward was earned pays nothing.
  rewardOwed_ = false;
  fullScreenEnded(AdFormat::Rewarded);
  lowerCover(AdCover::Reason::Rewarded);
  PermitToShowAppOpen();
}

void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const services::AdReward&,
                                                 const services::AdInfo&) {
  lowerCover(AdCover::Reason::Rewarded);
  // One reward per ad shown: a second or a stray reward event grants nothing.
  if (!rewardOwed_) {
    engine::Log::error("AdsManager: a reward arrived for no rewarded ad on screen; nothing granted");
    return;
  }
  rewardOwed_ = false;
  GetReward();
}

void AdsManager::GetReward() {
  // The grant handed over with the request pays it; a kind named otherwise pays what the game
  // registered for it. The grant finds the controller it needs now, after any scene change.
  const RewardRequest::Grant* grant = nullptr;
  if (pendingReward_.kind == sName && pendingReward_.grant) {
    grant = &pendingReward_.grant;
  } else if (const auto known = rewardGrants.find(sName); known != rewardGrants.end()) {
    grant = &known->second;
  }
  if (!grant || !*grant) return;
  const std::optional<std::string> granted = (*grant)(temp);
  if (!granted) return;
  if (PopUpManager::instance) PopUpManager::instance->OpenPopup(*granted, "CONGRATULATION", true, false);
}
