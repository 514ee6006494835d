// The medium rectangle: a box ad at the bottom left, shown on panels while the banner is hidden.
// It loads the first time it is asked for; a failed load is tried again by the next request.
#include "ads/AdsManager.h"
#include "platform/services/Mediation.h"

using services::AdFormat;

// Every check must pass before anything is set up. If one fails, this call leaves
// IsMrecCallBacksInitialize as it was, and while that flag is false both LoadMRECAd and ShowMREC
// return at once.
void AdsManager::InitializeMRecAds() {
  debugLog("InitializeMRecAds_1");
  if (!show_mrec_ad || !GiveAccess() || !CheckTimeDifference() || !CheckNetworkAvailablity()) return;
  debugLog("InitializeMRecAds_2");
  IsMrecCallBacksInitialize = true;
  services::Mediation::instance().createAdView(AdFormat::Mrec, MRECId, services::AdViewPosition::BottomLeft);
  subscribeMrecEvents();
}

void AdsManager::LoadMRECAd() {
  if (!show_mrec_ad || !isMrecAllowedToLoadAd || !GiveAccess() || !CheckTimeDifference() ||
      !CheckNetworkAvailablity() || !IsMrecCallBacksInitialize)
    return;
  // Closed before the request goes out, so a second call cannot start another load beside it. The
  // loaded and the load-failed handlers both open it again.
  isMrecAllowedToLoadAd = false;
  services::Mediation::instance().load(AdFormat::Mrec, MRECId);
}

void AdsManager::ShowMREC() {
  if (!show_mrec_ad || !usingMREC || !GiveAccess() || !CheckTimeDifference() || !CheckNetworkAvailablity() ||
      !IsMrecCallBacksInitialize)
    return;
  // With no ad in hand this only starts a load; OnMRecAdLoadedEvent shows the box when it arrives.
  // If a load is already running, LoadMRECAd returns and that load serves this request too.
  if (mrecAdLoaded)
    services::Mediation::instance().show(AdFormat::Mrec, MRECId);
  else
    LoadMRECAd();
  // Records that a panel wants the box, even while it is still loading. The early return above
  // leaves this flag untouched.
  isMRECShowing = true;
}

void AdsManager::HideMREC() {
  // Cleared outside the condition below, so hiding during a load still counts: the loaded handler
  // then finds false and hides the box.
  isMRECShowing = false;
  if (usingMREC && mrecAdLoaded) services::Mediation::instance().hide(AdFormat::Mrec, MRECId);
}

bool AdsManager::isMrecAlreadyLoaded() { return mrecAdLoaded; }

void AdsManager::OnMRecAdLoadedEvent(const std::string&, const services::AdInfo&) {
  isMrecAllowedToLoadAd = true;
  mrecAdLoaded = true;
  services::Mediation::instance().show(AdFormat::Mrec, MRECId);
  // A box ad the panel no longer wants goes away again at once.
  if (!isMRECShowing) HideMREC();
}

void AdsManager::OnMRecAdLoadFailedEvent(const std::string&, const services::AdError&) {
  isMrecAllowedToLoadAd = true;
  // Sends the next ShowMREC down its load branch instead of showing an ad that is not there.
  mrecAdLoaded = false;
}

void AdsManager::OnMRecAdClickedEvent(const std::string&, const services::AdInfo& adInfo) {
  countClick("ad_mrec_clicked", adInfo);
}

void AdsManager::OnMRecAdExpandedEvent(const std::string&, const services::AdInfo&) {}

void AdsManager::OnMRecAdCollapsedEvent(const std::string&, const services::AdInfo&) {}

void AdsManager::subscribeMrecEvents() {
  services::AdEvents& events = services::Mediation::instance().events(AdFormat::Mrec);
  events.revenuePaid.subscribe(whileAlive(&AdsManager::OnMrecAdRevenuePaidEvent));
  events.loaded.subscribe(whileAlive(&AdsManager::OnMRecAdLoadedEvent));
  events.loadFailed.subscribe(whileAlive(&AdsManager::OnMRecAdLoadFailedEvent));
  events.clicked.subscribe(whileAlive(&AdsManager::OnMRecAdClickedEvent));
  events.expanded.subscribe(whileAlive(&AdsManager::OnMRecAdExpandedEvent));
  events.collapsed.subscribe(whileAlive(&AdsManager::OnMRecAdCollapsedEvent));
}
