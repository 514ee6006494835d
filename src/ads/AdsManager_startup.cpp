// The ad controller's start-up chain: dependency check, remote settings, mediation start and
// the formats on their staggered delays.
#include <string>

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/DependencyCheck.h"
#include "platform/services/Mediation.h"
#include "remote/FirebaseRC.h"

namespace {
// Delays after the mediation is up, in seconds of game time, before each format starts.
constexpr float kBannerStart = 0.1f;
// Together with the banner's 0.1, the formats start at 0.1, 0.5, 1.0, 1.5 and 2.0 seconds,
// whatever the order of the invoke calls in onMediationInitialized.
constexpr float kInterstitialStart = 0.5f;
constexpr float kAppOpenStart = 1.0f;
constexpr float kMrecStart = 1.5f;
constexpr float kRewardedStart = 2.0f;
}  // namespace

void AdsManager::AnalyticsInitialize() {
  // The check may answer after this controller is gone, so the callback holds a Ref and tests it
  // rather than using a bare this pointer.
  const engine::Ref<AdsManager> self(this);
  services::DependencyCheck::instance().checkAndFixDependencies([self](services::DependencyStatus status) {
    if (self) self->afterDependencyCheck(status);
  });
}

// Second link of the chain. Only the Available status leads on to the remote settings;
// firebaseRCInitializedAndUpdatedValues later carries the start-up on to the mediation.
void AdsManager::afterDependencyCheck(services::DependencyStatus status) {
  if (status != services::DependencyStatus::Available) {
    engine::Log::error("Could not resolve all Firebase dependencies: " + std::string(services::statusName(status)));
    // Nothing else starts in this run, so nothing would ever lift the first-run cover: it goes now,
    // and the player plays without ads.
    if (BlackImage) BlackImage->setActive(false);
    return;
  }
  // Points at an object the dependency check hands out by reference; the controller does not own
  // it and must not delete it.
  app = &services::DependencyCheck::instance().defaultApp();
  services::CrashReporter::instance().setCrashCollection(true);
  IsFirebaseInitialize = true;
  if (FRC)
    FRC->FirebaseRCInit();
  else
    engine::Log::error("AdsManager: no remote settings component (FRC); ads stay off in this run");
}

// Takes effect once per stored profile: the first call finds FirstTimeEnter at 0, sets it to 1 and
// copies InterstitialAfterAttempt into InterstitialCallAfter. Later calls return early, so a newer
// InterstitialAfterAttempt is not copied over by them.
void AdsManager::AfterAttemptInterstitial() {
  engine::Prefs& prefs = engine::Prefs::instance();
  if (prefs.getInt(PrefKeys::FirstTimeEnter) != 0) return;
  prefs.setInt(PrefKeys::FirstTimeEnter, 1);
  prefs.setFloat(PrefKeys::InterstitialCallAfter, prefs.getFloat(PrefKeys::InterstitialAfterAttempt));
  prefs.save();
}

// Copies the stored settings into the controller's fields. The fields are a snapshot: a preference
// changed afterwards reaches them only when this runs again.
void AdsManager::UpdatedFirebaseKeys() {
  const engine::Prefs& prefs = engine::Prefs::instance();
  // A switch is off only on the exact text "false".
  const auto on = [&prefs](std::string_view key) { return prefs.getString(key) != "false"; };
  // The comparison is case-sensitive, so "False" or "0" leaves a format switched on.
  show_appopen_ad = on(PrefKeys::ShowAppOpenAd);
  show_banner_ad = on(PrefKeys::ShowBannerAd);
  show_interstitial_ad = on(PrefKeys::ShowInterstitialAd);
  show_rewarded_ad = on(PrefKeys::ShowRewardedAd);
  show_mrec_ad = on(PrefKeys::ShowMrecAd);
  appopenad_retry_delay = prefs.getFloat(PrefKeys::AppOpenAdRetryDelay);
  interstitial_ad_retry_delay = prefs.getFloat(PrefKeys::InterstitialAdRetryDelay);
  banner_ad_retry_delay = prefs.getFloat(PrefKeys::BannerAdRetryDelay);
  rewarded_ad_retry_delay = prefs.getFloat(PrefKeys::RewardedAdRetryDelay);
  mrec_ad_retry_delay = prefs.getFloat(PrefKeys::MrecAdRetryDelay);
  appopenad_refresh_rate = prefs.getFloat(PrefKeys::AppOpenAdRefreshRate);
  interstitial_ad_refresh_rate = prefs.getFloat(PrefKeys::InterstitialAdRefreshRate);
  banner_ad_refresh_rate = prefs.getFloat(PrefKeys::BannerAdRefreshRate);
  rewarded_ad_refresh_rate = prefs.getFloat(PrefKeys::RewardedAdRefreshRate);
  mrec_ad_refresh_rate = prefs.getFloat(PrefKeys::MrecAdRefreshRate);
  firebase_deviceModel = prefs.getString(PrefKeys::DeviceModel);
}

void AdsManager::firebaseRCInitializedAndUpdatedValues() {
  // Later copies only refresh the settings; the formats never restart.
  if (AdsIntializedThroughFirebaseRC) return;
  // Set before the call, so that a further settings update arriving during AdsInitialize already
  // finds the start-up done.
  AdsIntializedThroughFirebaseRC = true;
  AdsInitialize();
}

void AdsManager::AdsInitialize() {
  services::Mediation& mediation = services::Mediation::instance();
  // Zero means no subscription is held. Dropping the old one keeps a repeated call from leaving
  // two handlers, which would schedule each format twice.
  if (initializedSubscription_ != 0) mediation.initializedEvent().unsubscribe(initializedSubscription_);
  const engine::Ref<AdsManager> self(this);
  // Subscribed ahead of initialize() below, so the event cannot fire before there is a handler for
  // it.
  initializedSubscription_ = mediation.initializedEvent().subscribe([self](const services::MediationConfiguration&) {
    if (self) self->onMediationInitialized();
  });
  debugLog("AdsInitialize_3");
  // The key has to be in place before initialize() is called.
  mediation.setSdkKey(SDKKey);
  mediation.initialize();
}

void AdsManager::onMediationInitialized() {
  debugLog("AdsInitialize_1");
  // invoke takes the method's name as text, so renaming one of these methods means changing its
  // string here as well.
  if (usingRewardedAd) invoke("InitializeApplovinRewardedAds", kRewardedStart);
  engine::Prefs& prefs = engine::Prefs::instance();
  // Lowers the first-run cover and remembers that in the preferences. Without a BlackImage the
  // mark stays at 0, so a later run that has the cover still treats the player as new.
  if (BlackImage && prefs.getInt(PrefKeys::FirstTimeUser) == 0) {
    prefs.setInt(PrefKeys::FirstTimeUser, 1);
    prefs.save();
    BlackImage->setActive(false);
  }
  // The interstitial and app-open starts are scheduled without a using... switch at this point,
  // unlike the other three formats.
  invoke("InitializeApplovinInterstitialAds", kInterstitialStart);
  if (usingBannerAd) invoke("InitializeBannerAds", kBannerStart);
  if (usingMREC) invoke("InitializeMRecAds", kMrecStart);
  invoke("AppOpenAdInitialize", kAppOpenStart);
  debugLog("AdsInitialize_2");
}
