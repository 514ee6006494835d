#include "remote/FirebaseRC.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "platform/device/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"

namespace {

// One remote key with its default, in the order the defaults are registered.
struct RemoteKey {
  std::string_view name;            // the Android key and the preference key
  services::RemoteDefault fallback; // the default registered for it
};

const RemoteKey kRemoteKeys[] = {
    {PrefKeys::AppOpenSplashDelayCount, std::int64_t(2)},
    {PrefKeys::InterstitialAfterAttempt, std::int64_t(0)},
    {PrefKeys::RewardedAdRetryDelay, std::int64_t(20)},
    {PrefKeys::MrecAdRetryDelay, std::int64_t(20)},
    {PrefKeys::AppOpenAdRetryDelay, std::int64_t(20)},
    {PrefKeys::InterstitialAdRetryDelay, std::int64_t(20)},
    {PrefKeys::BannerAdRetryDelay, std::int64_t(20)},
    {PrefKeys::BannerAdRefreshRate, std::int64_t(5)},
    {PrefKeys::InterstitialAdRefreshRate, std::int64_t(5)},
    {PrefKeys::RewardedAdRefreshRate, std::int64_t(5)},
    {PrefKeys::MrecAdRefreshRate, std::int64_t(5)},
    {PrefKeys::AppOpenAdRefreshRate, std::int64_t(5)},
    {PrefKeys::ShowInterstitialAd, true},
    {PrefKeys::ShowBannerAd, true},
    {PrefKeys::ShowRewardedAd, true},
    {PrefKeys::ShowAppOpenAd, true},
    {PrefKeys::ShowMrecAd, false},
    {PrefKeys::CrossPromoGameId, std::string("NAN")},
    {PrefKeys::CrossPromoGameImage, std::string("NAN")},
    {PrefKeys::DeviceModel, std::string("NAN")},
    // Pacing the publisher may set; the defaults change nothing.
    {PrefKeys::FullScreenAdMinGap, std::int64_t(0)},
    {PrefKeys::InterstitialFreeLevels, std::int64_t(0)},
    {PrefKeys::FullScreenAdTapGuard, std::int64_t(0)},
};

// Copied as text, in copy order: the five switches.
constexpr std::string_view kSwitchKeys[] = {PrefKeys::ShowBannerAd, PrefKeys::ShowAppOpenAd, PrefKeys::ShowMrecAd,
                                            PrefKeys::ShowInterstitialAd, PrefKeys::ShowRewardedAd};
// Copied as floats, in copy order: the skip count, five retry delays, five refresh rates, the splash
// count and the three pacing keys.
constexpr std::string_view kNumberKeys[] = {
    PrefKeys::InterstitialAfterAttempt, PrefKeys::BannerAdRetryDelay,     PrefKeys::InterstitialAdRetryDelay,
    PrefKeys::RewardedAdRetryDelay,     PrefKeys::MrecAdRetryDelay,       PrefKeys::AppOpenAdRetryDelay,
    PrefKeys::BannerAdRefreshRate,      PrefKeys::InterstitialAdRefreshRate, PrefKeys::RewardedAdRefreshRate,
    PrefKeys::MrecAdRefreshRate,        PrefKeys::AppOpenAdRefreshRate,   PrefKeys::AppOpenSplashDelayCount,
    PrefKeys::FullScreenAdMinGap,       PrefKeys::InterstitialFreeLevels, PrefKeys::FullScreenAdTapGuard};
// Copied as text after the numbers: the two cross-promotion keys.
constexpr std::string_view kTextKeys[] = {PrefKeys::CrossPromoGameId, PrefKeys::CrossPromoGameImage};

// The game keeps remote settings on the two phone platforms only.
bool phonePlatform() {
  const device::RuntimePlatform platform = device::Application::platform();
  return platform == device::RuntimePlatform::Android || platform == device::RuntimePlatform::IPhonePlayer;
}

// The remote name of `key` on this phone platform: on iOS "ios_" + key (but "device_model"
// as it is), on Android the key itself.
std::string remoteName(std::string_view key) {
  if (device::Application::platform() == device::RuntimePlatform::IPhonePlayer && key != PrefKeys::DeviceModel)
    return FirebaseRC::kIosPrefix + std::string(key);
  return std::string(key);
}

// A remote number as the store's float keeps it; beyond a float's range it stops at the edge.
float storedFloat(double value) { return float(std::clamp(value, double(-FLT_MAX), double(FLT_MAX))); }

// The registered default of a number key.
double numberDefault(std::string_view key) {
  for (const RemoteKey& k : kRemoteKeys)
    if (k.name == key) {
      if (const auto* n = std::get_if<std::int64_t>(&k.fallback)) return double(*n);
    }
  return 0.0;
}

// The text is a number as a person would write it (white space around it allowed).
bool numberText(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(value)) return false;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  return *end == '\0';
}

const bool registered = engine::reflect::type<FirebaseRC>("FirebaseRC")
                            .op("FirebaseRCInit", &FirebaseRC::FirebaseRCInit)
                            .op("DefaultValues", &FirebaseRC::DefaultValues)
                            .op("FetchDataAsync", &FirebaseRC::FetchDataAsync)
                            .done();

}  // namespace

void FirebaseRC::FirebaseRCInit() {
  DefaultValues();
  FetchDataAsync();
  services::RemoteConfig& config = services::RemoteConfig::instance();
  config.unsubscribe(updateSubscription_);
  const engine::Ref<FirebaseRC> self(this);
  updateSubscription_ = config.subscribe([self](const services::ConfigUpdate& args) {
    if (self) self->ConfigUpdateListenerEventHandler(args);
  });
}

void FirebaseRC::DefaultValues() {
  defaultValues.clear();
  if (phonePlatform())
    for (const RemoteKey& key : kRemoteKeys) defaultValues.emplace(remoteName(key.name), key.fallback);
  // Handed over even when empty: the ad controller still hears of the copy that follows.
  const engine::Ref<FirebaseRC> self(this);
  services::RemoteConfig::instance().setDefaults(defaultValues, [self] {
    if (self) self->SaveKeysInPref(services::RemoteConfig::instance());
  });
}

void FirebaseRC::FetchDataAsync() {
  const engine::Ref<FirebaseRC> self(this);
  services::RemoteConfig::instance().fetch(0.0, [self](services::FetchStatus status) {
    if (self) self->FetchComplete(status);
  });
}

void FirebaseRC::FetchComplete(services::FetchStatus status) {
  // A fetch that did not succeed leaves the values already copied in force.
  if (status != services::FetchStatus::Success) return;
  services::RemoteConfig& config = services::RemoteConfig::instance();
  if (config.lastFetchStatus() != services::FetchStatus::Success) return;
  const engine::Ref<FirebaseRC> self(this);
  config.activate([self](bool) {
    if (self) self->SaveKeysInPref(services::RemoteConfig::instance());
  });
}

void FirebaseRC::SaveKeysInPref(const services::RemoteConfig& remoteConfig) {
  engine::Prefs& prefs = engine::Prefs::instance();
  if (phonePlatform()) {
    for (std::string_view key : kSwitchKeys) prefs.setString(key, remoteConfig.getValue(remoteName(key)).asString());
    for (std::string_view key : kNumberKeys) {
      const services::RemoteValue value = remoteConfig.getValue(remoteName(key));
      // A number key that holds no number keeps its default rather than reading as 0.
      if (!numberText(value.asString())) {
        engine::Log::error("FirebaseRC: remote \"" + remoteName(key) + "\" = \"" + value.asString() +
                           "\" is not a number; the default is used");
        prefs.setFloat(key, float(numberDefault(key)));
        continue;
      }
      prefs.setFloat(key, storedFloat(value.asDouble()));
    }
    for (std::string_view key : kTextKeys) prefs.setString(key, remoteConfig.getValue(remoteName(key)).asString());
    prefs.setString(PrefKeys::DeviceModel, remoteConfig.getValue(PrefKeys::DeviceModel).asString());
  }
  // The store is not flushed here; the ad controller's refresh decides what must be saved.
  if (AdsManager* ads = AdsManager::instance.get()) {
    ads->AfterAttemptInterstitial();
    ads->UpdatedFirebaseKeys();
    ads->firebaseRCInitializedAndUpdatedValues();
  }
}

void FirebaseRC::ConfigUpdateListenerEventHandler(const services::ConfigUpdate& args) {
  if (args.error != services::ConfigUpdateError::None) return;
  const engine::Ref<FirebaseRC> self(this);
  services::RemoteConfig::instance().activate([self](bool) {
    if (self) self->SaveKeysInPref(services::RemoteConfig::instance());
  });
}

void FirebaseRC::onDestroy() {
  if (updateSubscription_ == 0) return;
  services::RemoteConfig::instance().unsubscribe(updateSubscription_);
  updateSubscription_ = 0;
}
