// Rewarded ads: the player watches one for a favour of the game.
#include "ads/AdsManager.h"
#include "platform/engine/GameObject.h"

void AdsManager::InitializeApplovinRewardedAds() {
  debugLog("InitializeApplovinRewardedAds_1");
  if (!show_rewarded_ad || !CheckTimeDifference() || !CheckNetworkAvailablity()) return;
  debugLog("InitializeApplovinRewardedAds_2");
  // The rewarded events are subscribed here once the rewarded format arrives.
}

void AdsManager::FetchAndCheckRewardedAd(const std::string&, int) {
  if (Rewarded_Ad_LoadingCloseBtn) Rewarded_Ad_LoadingCloseBtn->setActive(false);
  if (AppOpen_Ad_LoadingCloseBtn) AppOpen_Ad_LoadingCloseBtn->setActive(false);
  // No rewarded ad can be had while the format is unstarted.
  debugLog("ShowRewarded Ad Not Available");
}
