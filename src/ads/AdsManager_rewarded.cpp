// Rewarded ads: the player watches one for a favour of the game. A ready ad shows at once;
// otherwise it loads behind the loading cover, whose close button comes after five seconds of
// game time, and shows a second after it arrives. The reward is granted when the network
// says it was earned, and a pop-up congratulates the player. The block list does not apply.
#include <string>

#include "ads/AdsManager.h"
#include "decor/CustomizeScript.h"
#include "frontend/MenuManager.h"
#include "frontend/PopUpManager.h"
#include "level/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/Mediation.h"

namespace {
using services::AdFormat;
constexpr float kCloseButtonAfter = 5.0f;  // seconds of game time before the cover's close button may come
constexpr double kDirectDelay = 0.01;      // seconds of real time before a ready ad shows
constexpr double kAfterLoadDelay = 1.0;    // seconds of real time between the load and the show
constexpr double kNoticeTime = 1.5;        // seconds of real time the no-ad notice stays
constexpr int kCashReward = 200;           // cash of the "get_200" reward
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
  hideLoadingCloseButtons();
  if (show_rewarded_ad && CheckTimeDifference() && CheckNetworkAvailablity() && IsRewardedCallBacksInitialize) {
    // A later request takes the place of one still loading: only its reward is granted.
    sName = rewardID;
    temp = rewardint;
    if (services::Mediation::instance().isReady(AdFormat::Rewarded, RewardedID))
      startRoutine(ShowRewardedAd_Direct());
    else
      LoadApplovinRewardedAd();
    return;
  }
  debugLog("ShowRewarded Ad Not Available");
  setShown(LoadingAdPanel, false);
  startRoutine(NoAdHidePanel());
  PermitToShowAppOpen();
}

engine::Routine AdsManager::ShowRewardedAd_Direct() {
  debugLog("ShowRewardedAd_Direct_LoadingAdPanel");
  setShown(LoadingAdPanel, true);
  co_await engine::waitForSecondsRealtime(kDirectDelay);
  if (services::Mediation::instance().isReady(AdFormat::Rewarded, RewardedID))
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
  setShown(LoadingAdPanel, true);
  IsRewardedAdNotLoaded = false;
  stoprewardpanelclosebtn = true;
  hideLoadingCloseButtons();
  isRewardedAllowedToLoadAd = false;
  cancelInvoke("OpenRewardedAdLoadingCloseBtn");
  invoke("OpenRewardedAdLoadingCloseBtn", kCloseButtonAfter);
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
  setShown(LoadingAdPanel, false);
  PermitToShowAppOpen();
  setShown(Rewarded_Ad_LoadingCloseBtn, false);
}

void AdsManager::OnRewardedAdLoadedEvent(const std::string&, const services::AdInfo& adInfo) {
  isRewardedAllowedToLoadAd = true;
  stoprewardpanelclosebtn = false;
  if (!IsRewardedAdNotLoaded) startRoutine(ShowRewardedAd_AfterLoad());
  engine::Log::error("Rewarded_Loaded_AD_INFO" + adInfo.toString());
}

engine::Routine AdsManager::ShowRewardedAd_AfterLoad() {
  co_await engine::waitForSecondsRealtime(kAfterLoadDelay);
  if (!services::Mediation::instance().isReady(AdFormat::Rewarded, RewardedID)) {
    // The ad went stale in that second: the cover it waited behind goes.
    setShown(LoadingAdPanel, false);
    co_return;
  }
  showRewardedAd();
  debugLog("ShowRewarded Ad_AfterLoad");
  crumb("Show Rewarded Ad_AfterLoad");
}

void AdsManager::OnRewardedAdLoadFailedEvent(const std::string&, const services::AdError&) {
  stoprewardpanelclosebtn = false;
  isRewardedAllowedToLoadAd = true;
  // The player already gave up waiting: no notice follows.
  if (IsRewardedAdNotLoaded) return;
  debugLog("RewardedAdFailTOLoad");
  setShown(LoadingAdPanel, false);
  startRoutine(NoAdHidePanel());
  PermitToShowAppOpen();
}

engine::Routine AdsManager::NoAdHidePanel() {
  setShown(LoadingAdPanel, false);
  setShown(NoAdAvailablePanel, true);
  co_await engine::waitForSecondsRealtime(kNoticeTime);
  setShown(NoAdAvailablePanel, false);
}

void AdsManager::showRewardedAd() {
  allowToShowAppOpen = false;
  rewardOwed_ = true;
  services::Mediation::instance().show(AdFormat::Rewarded, RewardedID);
}

void AdsManager::OnRewardedAdDisplayedEvent(const std::string&, const services::AdInfo&) {}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const services::AdError&,
                                                  const services::AdInfo&) {
  rewardOwed_ = false;
  setShown(LoadingAdPanel, false);
  PermitToShowAppOpen();
}

void AdsManager::OnRewardedAdClickedEvent(const std::string&, const services::AdInfo& adInfo) {
  countClick("ad_rewarded_clicked", adInfo);
}

void AdsManager::OnRewardedAdHiddenEvent(const std::string&, const services::AdInfo&) {
  // An ad closed before it said the reward was earned pays nothing.
  rewardOwed_ = false;
  setShown(LoadingAdPanel, false);
  PermitToShowAppOpen();
}

void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const services::AdReward&,
                                                 const services::AdInfo&) {
  setShown(LoadingAdPanel, false);
  // One reward per ad shown: a second or a stray reward event grants nothing.
  if (!rewardOwed_) {
    engine::Log::error("AdsManager: a reward arrived for no rewarded ad on screen; nothing granted");
    return;
  }
  rewardOwed_ = false;
  GetReward();
}

void AdsManager::GetReward() {
  // The controller a reward needs is looked up now: after a scene change it is the one that lives.
  GameManager* level = GameManager::instance.get();
  MenuManager* menu = MenuManager::Instance.get();
  const auto missing = [this](const char* controller) {
    engine::Log::error("AdsManager.GetReward: no " + std::string(controller) + " for \"" + sName +
                       "\"; nothing granted");
  };
  std::string granted;
  if (sName == "skip_level") {
    if (!level) return missing("level controller");
    level->SkipLevel();
    granted = "YOU HAVE SKIP THIS LEVEL..!!";
  } else if (sName == "UnlockLevelsAd") {
    if (!menu) return missing("menu controller");
    menu->WatchAdToUnlock();
    granted = "YOU HAVE UNLOCK NEW LEVEL..!!";
  } else if (sName == "PlayLevelsAd") {
    if (!menu) return missing("menu controller");
    menu->WatchAdToPlay(temp);
    granted = "YOU CAN NOW PLAY A TRIAL OF THIS LEVEL..!!";
  } else if (sName == "get_200") {
    if (!menu) return missing("menu controller");
    menu->AmountAdd(kCashReward);
    menu->NoNeed();
    granted = "YOU HAVE EARN 200 CASH..!!";
  } else if (sName == "resetlook") {
    if (!level) return missing("level controller");
    level->ResetLook();
    granted = "YOU HAVE RESET A LOOK..!!";
  } else if (sName == "get_item_free") {
    if (!menu || !menu->customizeScript) return missing("decor shop");
    menu->customizeScript->Get_Item_AfterAd();
    granted = "YOU GET A ITEM FOR TRIAL..!!";
  } else {
    return;
  }
  if (PopUpManager::instance) PopUpManager::instance->OpenPopup(granted, "CONGRATULATION", true, false);
}
