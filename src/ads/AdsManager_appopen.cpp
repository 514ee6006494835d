// App-open ads: a full-screen ad when the player comes back to the game from the background.
#include "ads/AdsManager.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Mediation.h"

void AdsManager::AppOpenAdInitialize() {
  debugLog("AppOpenAdInitialize_1");
  if (!show_appopen_ad || !GiveAccess() || !CheckTimeDifference() || !CheckNetworkAvailablity()) return;
  debugLog("AppOpenAdInitialize_2");
  // The app-open events are subscribed here once the app-open format arrives; until then it
  // stays unstarted.
}

void AdsManager::AppOpenAd() {
  // Attempted only in runs in which the rewarded format started.
  if (!allowToShowAppOpen || IsShowingAppOpenAd || !show_appopen_ad || !services::Mediation::instance().isInitialized() ||
      !GiveAccess() || !CheckTimeDifference() || !CheckNetworkAvailablity() || !IsRewardedCallBacksInitialize)
    return;
  if (Rewarded_Ad_LoadingCloseBtn) Rewarded_Ad_LoadingCloseBtn->setActive(false);
  if (AppOpen_Ad_LoadingCloseBtn) AppOpen_Ad_LoadingCloseBtn->setActive(false);
  // Showing a ready ad, or loading one behind the cover, comes with the app-open format.
}
