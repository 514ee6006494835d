// The banner: a strip ad at the top or bottom of the screen on a black backdrop. It loads once
// when it starts, with up to three delayed retries in a run; the game says whether it wants it
// on screen and a banner that arrives later is shown or hidden to match.
#include "ads/AdsManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/Mediation.h"

using services::AdFormat;

namespace {
constexpr int kBannerRetries = 3;  // banner loads retried after a failure, in a whole run
}  // namespace

void AdsManager::InitializeBannerAds() {
  debugLog("InitializeBannerAds_1");
  if (!show_banner_ad || !GiveAccess() || !CheckTimeDifference() || !CheckNetworkAvailablity()) return;
  debugLog("InitializeBannerAds_2");
  services::Mediation& mediation = services::Mediation::instance();
  mediation.createAdView(AdFormat::Banner, BannerID,
                         bannerPosition == Position::Top ? services::AdViewPosition::TopCenter
                                                         : services::AdViewPosition::BottomCenter);
  IsBannerCallBacksInitialize = true;
  mediation.setAdViewExtraParameter(AdFormat::Banner, BannerID, "adaptive_banner", "true");
  mediation.setAdViewBackgroundColor(AdFormat::Banner, BannerID, services::AdColor{0.0f, 0.0f, 0.0f, 1.0f});
  subscribeBannerEvents();
  LoadApplovinBannerAd();
}

void AdsManager::LoadApplovinBannerAd() {
  if (!isBannerAllowedToLoadAd || !show_banner_ad || !GiveAccess() || !CheckTimeDifference() ||
      !CheckNetworkAvailablity() || !IsBannerCallBacksInitialize)
    return;
  isBannerAllowedToLoadAd = false;
  services::Mediation::instance().load(AdFormat::Banner, BannerID);
}

void AdsManager::ShowBanner() {
  if (!show_banner_ad || !usingBannerAd || !GiveAccess() || !CheckTimeDifference() || !CheckNetworkAvailablity() ||
      !IsBannerCallBacksInitialize) {
    if (BannerBackImage) BannerBackImage->setActive(false);
    return;
  }
  // Nothing is loaded here: a banner still on its way appears when it arrives.
  if (isBannerLoaded) {
    if (BannerBackImage) BannerBackImage->setActive(true);
    services::Mediation::instance().show(AdFormat::Banner, BannerID);
  } else if (BannerBackImage) {
    BannerBackImage->setActive(false);
  }
  IsbannerShowing = true;
}

void AdsManager::HideBanner() {
  IsbannerShowing = false;
  if (BannerBackImage) BannerBackImage->setActive(false);
  if (isBannerLoaded) services::Mediation::instance().hide(AdFormat::Banner, BannerID);
}

void AdsManager::OnBannerAdLoadedEvent(const std::string&, const services::AdInfo&) {
  isBannerAllowedToLoadAd = true;
  isBannerLoaded = true;
  if (BannerBackImage) BannerBackImage->setActive(true);
  services::Mediation::instance().show(AdFormat::Banner, BannerID);
  // A banner the game does not want just now goes away again at once.
  if (!IsbannerShowing) HideBanner();
}

void AdsManager::OnBannerAdLoadFailedEvent(const std::string&, const services::AdError&) {
  isBannerAllowedToLoadAd = true;
  isBannerLoaded = false;
  // The retry budget is the whole run's, spaced by the remote delays.
  if (bannerRetryAttempt < kBannerRetries) {
    ++bannerRetryAttempt;
    invoke("LoadApplovinBannerAd", banner_ad_refresh_rate + banner_ad_retry_delay);
  }
}

void AdsManager::OnBannerAdClickedEvent(const std::string&, const services::AdInfo& adInfo) {
  FirebaseLogEvent("ad_banner_clicked");
  if (adInfo.networkName != kCountedNetwork) return;
  engine::Log::error(adInfo.networkName + "Detect");
  ClickCount_for_Ad();
}

void AdsManager::subscribeBannerEvents() {
  services::AdEvents& events = services::Mediation::instance().events(AdFormat::Banner);
  events.revenuePaid.subscribe(whileAlive(&AdsManager::OnBannerAdRevenuePaidEvent));
  events.loaded.subscribe(whileAlive(&AdsManager::OnBannerAdLoadedEvent));
  events.loadFailed.subscribe(whileAlive(&AdsManager::OnBannerAdLoadFailedEvent));
  events.clicked.subscribe(whileAlive(&AdsManager::OnBannerAdClickedEvent));
}
