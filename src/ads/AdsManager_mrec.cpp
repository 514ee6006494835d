// The medium rectangle: a box ad at the bottom left, shown on panels while the banner is hidden.
#include "ads/AdsManager.h"
#include "platform/services/Mediation.h"

void AdsManager::InitializeMRecAds() {
  debugLog("InitializeMRecAds_1");
  if (!show_mrec_ad || !GiveAccess() || !CheckTimeDifference() || !CheckNetworkAvailablity()) return;
  debugLog("InitializeMRecAds_2");
  // The box ad's view and events are made here once the medium-rectangle format arrives; until
  // then it stays unstarted and every request for it does nothing.
}

void AdsManager::ShowMREC() {
  if (!show_mrec_ad || !usingMREC || !GiveAccess() || !CheckTimeDifference() || !CheckNetworkAvailablity() ||
      !IsMrecCallBacksInitialize)
    return;
  if (mrecAdLoaded) services::Mediation::instance().show(services::AdFormat::Mrec, MRECId);
  isMRECShowing = true;
}

void AdsManager::HideMREC() {
  isMRECShowing = false;
  if (usingMREC && mrecAdLoaded) services::Mediation::instance().hide(services::AdFormat::Mrec, MRECId);
}
