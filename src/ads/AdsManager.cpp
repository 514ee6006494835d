/*
 * Registers the ad controller with the reflection layer and runs its life cycle. The first
 * controller to awake publishes itself in the static instance, and later copies destroy
 * themselves. onEnable, onDestroy and the reflected instance lookup all go by that reference, so
 * awake has to come before onEnable. start then hands over to AnalyticsInitialize, while the
 * mediation's application-state event leads through OnAppStateChange to AppOpenAd. Subscription
 * ids are kept as members, with 0 for none, so that onDestroy can undo them.
 */
#include "ads/AdsManager.h"

#include "core/PrefKeys.h"
#include "platform/device/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"
#include "platform/services/Mediation.h"
#include "remote/FirebaseRC.h"

namespace {

// The names stand in the enumerators' declared order and no values are passed with them, so keep
// the two lists in step: "Seconds" is third here and TimeFrame::Seconds is 2. A name added in the
// middle of one list only would shift those after it. This constant stands above the type's
// registration because constants of one source file are initialised from top to bottom, so the
// enumerations are known before the fields that use them.
const bool enums = engine::reflect::enumeration<AdsManager::StoreName>(
                       {"Lumen", "Corvid", "Maple", "Quill", "Harbor", "Tandem", "Saffron", "Pebble", "Orchid",
                        "Juniper", "Cobalt"}) &&
                   engine::reflect::enumeration<AdsManager::Position>({"Top", "Bottom"}) &&
                   engine::reflect::enumeration<AdsManager::TimeFrame>({"Hours", "Minutes", "Seconds"});

// A class-wide flag as the simulator reads it.
std::string printed(bool flag) { return flag ? "true" : "false"; }

// The strings are the names by which members are reached from outside the code, so renaming a
// member does not rename its entry. The lookup gives null while no controller is published. The
// callback flags are static, and a static has no pointer to member, so they go through read-only
// properties that print "true" or "false". FirebaseLogEventInGame and FetchAndCheckRewardedAd are
// overloaded, and the casts pick which version is registered. A format start has to stay listed
// here under its exact name, as it is called by that name.
const bool registered =
    engine::reflect::type<AdsManager>("AdsManager")
        .instance([] { return AdsManager::instance.get(); })
        .field("SDKKey", &AdsManager::SDKKey)
        .field("BannerID", &AdsManager::BannerID)
        .field("InterstitialID", &AdsManager::InterstitialID)
        .field("RewardedID", &AdsManager::RewardedID)
        .field("AppOpenAdID", &AdsManager::AppOpenAdID)
        .field("MRECId", &AdsManager::MRECId)
        .field("usingBannerAd", &AdsManager::usingBannerAd)
        .field("usingRewardedAd", &AdsManager::usingRewardedAd)
        .field("usingMREC", &AdsManager::usingMREC)
        .field("CurrentStoreName", &AdsManager::CurrentStoreName)
        .field("bannerPosition", &AdsManager::bannerPosition)
        .field("storeHost", &AdsManager::storeHost)
        .field("sName", &AdsManager::sName)
        .field("temp", &AdsManager::temp)
        .field("bannerhiddenforappopen", &AdsManager::bannerhiddenforappopen)
        .field("Mrechiddenforappopen", &AdsManager::Mrechiddenforappopen)
        .field("IsbannerShowing", &AdsManager::IsbannerShowing)
        .field("isMRECShowing", &AdsManager::isMRECShowing)
        .field("IsShowingAppOpenAd", &AdsManager::IsShowingAppOpenAd)
        .field("allowToShowAppOpen", &AdsManager::allowToShowAppOpen)
        .field("LoadingAdPanel", &AdsManager::LoadingAdPanel)
        .field("NoAdAvailablePanel", &AdsManager::NoAdAvailablePanel)
        .field("BannerBackImage", &AdsManager::BannerBackImage)
        .field("isBannerAllowedToLoadAd", &AdsManager::isBannerAllowedToLoadAd)
        .field("isBannerLoaded", &AdsManager::isBannerLoaded)
        .field("isInterstitialAllowedToLoadAd", &AdsManager::isInterstitialAllowedToLoadAd)
        .field("isRewardedAllowedToLoadAd", &AdsManager::isRewardedAllowedToLoadAd)
        .field("isMrecAllowedToLoadAd", &AdsManager::isMrecAllowedToLoadAd)
        .field("isAppOpenAllowedToLoadAd", &AdsManager::isAppOpenAllowedToLoadAd)
        .field("BlackImage", &AdsManager::BlackImage)
        .field("FRC", &AdsManager::FRC)
        .field("firebase_deviceModel", &AdsManager::firebase_deviceModel)
        .field("deviceModel", &AdsManager::deviceModel)
        .field("time", &AdsManager::time)
        .field("selectTimeFrame", &AdsManager::selectTimeFrame)
        .field("Rewarded_Ad_LoadingCloseBtn", &AdsManager::Rewarded_Ad_LoadingCloseBtn)
        .field("AppOpen_Ad_LoadingCloseBtn", &AdsManager::AppOpen_Ad_LoadingCloseBtn)
        .field("IsDebuging", &AdsManager::IsDebuging)
        .field("AdsIntializedThroughFirebaseRC", &AdsManager::AdsIntializedThroughFirebaseRC)
        .field("IsFirebaseInitialize", &AdsManager::IsFirebaseInitialize)
        .field("show_appopen_ad", &AdsManager::show_appopen_ad)
        .field("show_banner_ad", &AdsManager::show_banner_ad)
        .field("show_interstitial_ad", &AdsManager::show_interstitial_ad)
        .field("show_rewarded_ad", &AdsManager::show_rewarded_ad)
        .field("show_mrec_ad", &AdsManager::show_mrec_ad)
        .field("appopenad_retry_delay", &AdsManager::appopenad_retry_delay)
        .field("interstitial_ad_retry_delay", &AdsManager::interstitial_ad_retry_delay)
        .field("banner_ad_retry_delay", &AdsManager::banner_ad_retry_delay)
        .field("rewarded_ad_retry_delay", &AdsManager::rewarded_ad_retry_delay)
        .field("mrec_ad_retry_delay", &AdsManager::mrec_ad_retry_delay)
        .field("appopenad_refresh_rate", &AdsManager::appopenad_refresh_rate)
        .field("interstitial_ad_refresh_rate", &AdsManager::interstitial_ad_refresh_rate)
        .field("banner_ad_refresh_rate", &AdsManager::banner_ad_refresh_rate)
        .field("rewarded_ad_refresh_rate", &AdsManager::rewarded_ad_refresh_rate)
        .field("mrec_ad_refresh_rate", &AdsManager::mrec_ad_refresh_rate)
        .field("clickcounter", &AdsManager::clickcounter)
        .field("fullscreen_ad_min_gap", &AdsManager::fullscreen_ad_min_gap)
        .field("interstitial_free_levels", &AdsManager::interstitial_free_levels)
        .field("fullscreen_ad_tap_guard", &AdsManager::fullscreen_ad_tap_guard)
        .property("IsBannerCallBacksInitialize", [](AdsManager&) { return printed(AdsManager::IsBannerCallBacksInitialize); })
        .field("bannerRetryAttempt", &AdsManager::bannerRetryAttempt)
        .property("IsInterstitialCallBacksInitialize",
                  [](AdsManager&) { return printed(AdsManager::IsInterstitialCallBacksInitialize); })
        .field("showInterstitialFunctionAlreadyCalled", &AdsManager::showInterstitialFunctionAlreadyCalled)
        .property("IsRewardedCallBacksInitialize",
                  [](AdsManager&) { return printed(AdsManager::IsRewardedCallBacksInitialize); })
        .field("stoprewardpanelclosebtn", &AdsManager::stoprewardpanelclosebtn)
        .field("stopappopenpanelclosebtn", &AdsManager::stopappopenpanelclosebtn)
        .field("IsAppOpenAdNotLoaded", &AdsManager::IsAppOpenAdNotLoaded)
        .field("IsRewardedAdNotLoaded", &AdsManager::IsRewardedAdNotLoaded)
        .property("IsAppOpenCallBacksInitialize",
                  [](AdsManager&) { return printed(AdsManager::IsAppOpenCallBacksInitialize); })
        .property("IsMrecCallBacksInitialize", [](AdsManager&) { return printed(AdsManager::IsMrecCallBacksInitialize); })
        .field("mrecAdLoaded", &AdsManager::mrecAdLoaded)
        .property("app", [](AdsManager& ads) { return std::string(ads.app ? "set" : "none"); })
        // Start-up chain.
        .op("AnalyticsInitialize", &AdsManager::AnalyticsInitialize)
        .op("AfterAttemptInterstitial", &AdsManager::AfterAttemptInterstitial)
        .op("UpdatedFirebaseKeys", &AdsManager::UpdatedFirebaseKeys)
        .op("firebaseRCInitializedAndUpdatedValues", &AdsManager::firebaseRCInitializedAndUpdatedValues)
        .op("AdsInitialize", &AdsManager::AdsInitialize)
        .op("OnAppStateChange", &AdsManager::OnAppStateChange)
        // Gates.
        .op("GiveAccess", &AdsManager::GiveAccess)
        .op("CheckTimeDifference", &AdsManager::CheckTimeDifference)
        .op("CheckNetworkAvailablity", &AdsManager::CheckNetworkAvailablity)
        .op("ClickCount_for_Ad", &AdsManager::ClickCount_for_Ad)
        .op("PermitToShowAppOpen", &AdsManager::PermitToShowAppOpen)
        // Analytics.
        .op("FirebaseLogEventInGame",
            static_cast<void (AdsManager::*)(const std::string&, const std::string&, const std::string&)>(
                &AdsManager::FirebaseLogEventInGame))
        .op("FirebaseLogEvent", &AdsManager::FirebaseLogEvent)
        // Formats: the starts are called by name after the mediation is up.
        .op("InitializeBannerAds", &AdsManager::InitializeBannerAds)
        .op("ShowBanner", &AdsManager::ShowBanner)
        .op("HideBanner", &AdsManager::HideBanner)
        .op("LoadApplovinBannerAd", &AdsManager::LoadApplovinBannerAd)
        .op("InitializeApplovinInterstitialAds", &AdsManager::InitializeApplovinInterstitialAds)
        .op("LoadApplovinInterstitial", &AdsManager::LoadApplovinInterstitial)
        .op("ShowInterstitialAfterBuffer", &AdsManager::ShowInterstitialAfterBuffer)
        .op("ShowInterstitial", &AdsManager::ShowInterstitial)
        .op("IsInterstitialAdIsReady", &AdsManager::IsInterstitialAdIsReady)
        .op("CheckIsInterstitialCallBacksInitialize", &AdsManager::CheckIsInterstitialCallBacksInitialize)
        .op("InitializeApplovinRewardedAds", &AdsManager::InitializeApplovinRewardedAds)
        .op("FetchAndCheckRewardedAd",
            static_cast<void (AdsManager::*)(const std::string&, int)>(&AdsManager::FetchAndCheckRewardedAd))
        .op("LoadApplovinRewardedAd", &AdsManager::LoadApplovinRewardedAd)
        .op("OpenRewardedAdLoadingCloseBtn", &AdsManager::OpenRewardedAdLoadingCloseBtn)
        .op("RewardedAdLoadingCloseBtn", &AdsManager::RewardedAdLoadingCloseBtn)
        .op("GetReward", &AdsManager::GetReward)
        .op("RateUs", &AdsManager::RateUs)
        .op("PrivacyPolicy", &AdsManager::PrivacyPolicy)
        .op("MoreGames", &AdsManager::MoreGames)
        .op("AppOpenAdInitialize", &AdsManager::AppOpenAdInitialize)
        .op("AppOpenAd", &AdsManager::AppOpenAd)
        .op("LoadAppOpenAd", &AdsManager::LoadAppOpenAd)
        .op("OpenAppOpenAdLoadingCloseBtn", &AdsManager::OpenAppOpenAdLoadingCloseBtn)
        .op("AppOpenAdLoadingCloseBtn", &AdsManager::AppOpenAdLoadingCloseBtn)
        .op("InitializeMRecAds", &AdsManager::InitializeMRecAds)
        .op("ShowMREC", &AdsManager::ShowMREC)
        .op("HideMREC", &AdsManager::HideMREC)
        .op("LoadMRECAd", &AdsManager::LoadMRECAd)
        .op("isMrecAlreadyLoaded", &AdsManager::isMrecAlreadyLoaded)
        .done();

}  // namespace

// Comparing with this, and not just testing for null, lets the published controller pass through
// here again without destroying itself. A copy returns before it changes the sleep setting or any
// field.
void AdsManager::awake() {
  // A copy in a later scene leaves the first controller in charge.
  if (instance && instance.get() != this) {
    // The whole game object goes, with whatever else sits on it, not just this component. The
    // return that follows matters: without it the doomed copy would overwrite instance and be kept
    // across scenes.
    engine::GameObject::destroy(&gameObject(), true);
    return;
  }
  // Published here so that onEnable, which compares itself with instance, will subscribe this
  // controller.
  instance = this;
  engine::GameObject::dontDestroyOnLoad(&gameObject());
  device::Device::setSleepTimeout(device::Device::kNeverSleep);
  deviceModel = device::Device::deviceModel();
  // Overwrites whatever the two click-limit fields held before: a pause set to 5 Minutes in the
  // scene becomes 24 Hours. A different length has to be set after awake.
  time = 24;
  selectTimeFrame = TimeFrame::Hours;
}

// A non-zero id means the handler is already in place, so enabling the component again does not
// add a second one, which would try two app-open ads for one return to the front. Disabling does
// not remove the handler; it stays until onDestroy.
void AdsManager::onEnable() {
  // Only the published controller listens; a copy on its way out never touches the first one's handler.
  if (instance.get() != this || appStateSubscription_ != 0) return;
  // The handler holds this checked reference instead of a bare this, so an event that arrives once
  // the controller is gone does nothing.
  const engine::Ref<AdsManager> self(this);
  appStateSubscription_ = services::Mediation::instance().applicationStateEvent().subscribe([self](bool paused) {
    if (self) self->OnAppStateChange(paused);
  });
}

// Runs for refused copies too. A copy turned away in awake never got past the guard in onEnable,
// so its application-state id is still 0 and the first controller's handler stays.
void AdsManager::onDestroy() {
  services::Mediation& mediation = services::Mediation::instance();
  if (appStateSubscription_ != 0) mediation.applicationStateEvent().unsubscribe(appStateSubscription_);
  if (initializedSubscription_ != 0) mediation.initializedEvent().unsubscribe(initializedSubscription_);
  // With both ids back at 0, a second call finds nothing to unsubscribe.
  appStateSubscription_ = initializedSubscription_ = 0;
  // Only the published controller clears the reference, which lets a later one take its place in
  // awake. A copy being destroyed leaves it alone.
  if (instance.get() == this) instance.reset();
}

void AdsManager::start() {
  // Any stored value other than 1 puts the cover up, and 1 takes it down even if the scene left it
  // active. An unassigned cover is skipped.
  if (BlackImage) BlackImage->setActive(engine::Prefs::instance().getInt(PrefKeys::FirstTimeUser) != 1);
  // These lines are written whether or not IsDebuging is set. The ten clicks and 24 hours are
  // plain text here: changing kClickLimit or the pause set in awake does not change them.
  engine::Log::error(
      "Changelogs_1 # ( Ad Limit ) If User Click Admob Ads Ten Times Then Ads Will Not Show Next 24 Hours");
  engine::Log::error("Changelogs_2 # ( Record Ad Impression )");
  engine::Log::error("Changelogs_3 # ( Interstitial, Rewarded, AppOpen Ad Request Sends By Developers )");
  AnalyticsInitialize();
}

// With IsPause false, AppOpenAd runs first and "PauseCheck_False" is written after it, so lines
// logged by the ad attempt come before this one. With true, only the debug line remains. Whether
// an ad really shows is left to AppOpenAd.
void AdsManager::OnAppStateChange(bool IsPause) {
  if (!IsPause) AppOpenAd();
  debugLog(std::string("PauseCheck_") + (IsPause ? "True" : "False"));
}

// The five flags are static and outlive the controller, so a new one in the same process would
// otherwise find its formats marked as already subscribed. Per-object state such as
// bannerRetryAttempt is not touched, as it starts fresh with each controller. Nothing is
// unsubscribed here: the flags should be cleared only when the old handlers are gone as well.
void AdsManager::resetRunFlags() {
  IsBannerCallBacksInitialize = false;
  IsInterstitialCallBacksInitialize = false;
  IsRewardedCallBacksInitialize = false;
  IsAppOpenCallBacksInitialize = false;
  IsMrecCallBacksInitialize = false;
}

// Works before or after the caller lowers its own cover, because a cover with no holder does not
// count as held by another. For example, a Rewarded caller changes nothing while AppOpen holds the
// cover, but hides both buttons when the holder is Rewarded or None.
void AdsManager::hideLoadingCloseButtons(AdCover::Reason caller) {
  // The close control of a cover another format holds is that player's way out: it stays.
  if (cover_.heldByOther(caller)) return;
  // Both buttons go, not just the caller's: past the guard no other format is waiting behind the
  // cover, so neither button has a load left to cancel for someone else.
  setShown(Rewarded_Ad_LoadingCloseBtn, false);
  setShown(AppOpen_Ad_LoadingCloseBtn, false);
}

// Lets callers pass scene references that were never assigned; an empty one is skipped without a
// log line.
void AdsManager::setShown(const ObjectRef& object, bool shown) {
  if (object) object->setActive(shown);
}
