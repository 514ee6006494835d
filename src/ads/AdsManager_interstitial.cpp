// Interstitials: full-screen ads at the game's natural breaks, after a short buffer.
#include <utility>

#include "ads/AdsManager.h"

void AdsManager::InitializeApplovinInterstitialAds() {
  debugLog("InitializeApplovinInterstitialAds_1");
  if (!show_interstitial_ad || !GiveAccess() || !CheckTimeDifference() || !CheckNetworkAvailablity()) return;
  debugLog("InitializeApplovinInterstitialAds_2");
  // The interstitial events are subscribed here once the interstitial format arrives.
}

void AdsManager::LoadApplovinInterstitial(bool) {
  // Nothing loads while the interstitial format is unstarted.
}

void AdsManager::ShowInterstitialAfterBuffer(std::function<void()> callBack, float) {
  // With the format unstarted no ad can show: the caller moves on at once.
  if (callBack) callBack();
}
