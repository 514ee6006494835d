// The ad controller's analytics events and its debug lines.
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "platform/engine/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Mediation.h"

void AdsManager::FirebaseLogEventInGame(const std::string& Log1, const std::string& Log2, const std::string& Log3) {
  // Level events before the services are up are dropped.
  if (!IsFirebaseInitialize) return;
  services::Analytics::instance().logEvent(Log1, Log2, Log3);
}

void AdsManager::FirebaseLogEventInGame(const std::string& Log1) {
  if (!IsFirebaseInitialize) return;
  services::Analytics::instance().logEvent(Log1);
}

void AdsManager::FirebaseLogEvent(const std::string& LogEvent) {
  services::Analytics& analytics = services::Analytics::instance();
  analytics.logEvent(LogEvent);
  analytics.logEvent("user_clicked_ad");
}

void AdsManager::OnBannerAdRevenuePaidEvent(const std::string&, const services::AdInfo& adInfo) {
  logAdImpression(adInfo);
}

void AdsManager::OnInterstitialAdRevenuePaidEvent(const std::string&, const services::AdInfo& adInfo) {
  logAdImpression(adInfo);
}

void AdsManager::OnRewardedAdRevenuePaidEvent(const std::string&, const services::AdInfo& adInfo) {
  logAdImpression(adInfo);
}

void AdsManager::OnAppOpenAdRevenuePaidEvent(const std::string&, const services::AdInfo& adInfo) {
  logAdImpression(adInfo);
}

void AdsManager::OnMrecAdRevenuePaidEvent(const std::string&, const services::AdInfo& adInfo) {
  logAdImpression(adInfo);
}

void AdsManager::logAdImpression(const services::AdInfo& adInfo) {
  // The revenue goes as the double the network reported, never rounded or turned into text.
  const std::vector<services::EventParameter> parameters = {
      {"ad_platform", std::string("AppLovin")}, {"ad_source", adInfo.networkName},
      {"ad_unit_name", adInfo.adUnitId},         {"ad_format", adInfo.adFormat},
      {"value", adInfo.revenue},                 {"currency", std::string("USD")},
  };
  services::Analytics::instance().logEvent("ad_impression", parameters);
}

void AdsManager::countClick(const std::string& clickEvent, const services::AdInfo& adInfo) {
  FirebaseLogEvent(clickEvent);
  // Only clicks on ads of the counted network bring the click limit nearer.
  if (adInfo.networkName == kCountedNetwork) ClickCount_for_Ad();
}

void AdsManager::debugLog(const std::string& line) const {
  if (IsDebuging) engine::Log::error(line);
}
