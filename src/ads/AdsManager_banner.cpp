// The banner: a strip ad at the top or bottom of the screen on a black backdrop.
#include "ads/AdsManager.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Mediation.h"

void AdsManager::InitializeBannerAds() {
  debugLog("InitializeBannerAds_1");
  if (!show_banner_ad || !GiveAccess() || !CheckTimeDifference() || !CheckNetworkAvailablity()) return;
  debugLog("InitializeBannerAds_2");
  // The banner's view, its events and its first load are made here once the banner format arrives;
  // until then the banner stays unstarted and every banner request does nothing.
}

void AdsManager::ShowBanner() {
  if (!show_banner_ad || !usingBannerAd || !GiveAccess() || !CheckTimeDifference() || !CheckNetworkAvailablity() ||
      !IsBannerCallBacksInitialize) {
    if (BannerBackImage) BannerBackImage->setActive(false);
    return;
  }
  if (isBannerLoaded) {
    if (BannerBackImage) BannerBackImage->setActive(true);
    services::Mediation::instance().show(services::AdFormat::Banner, BannerID);
  } else if (BannerBackImage) {
    BannerBackImage->setActive(false);
  }
  IsbannerShowing = true;
}

void AdsManager::HideBanner() {
  IsbannerShowing = false;
  if (BannerBackImage) BannerBackImage->setActive(false);
  if (isBannerLoaded) services::Mediation::instance().hide(services::AdFormat::Banner, BannerID);
}
