// The remote settings: defaults per platform, the copy into the preferences store and the
// ad controller's refresh after each copy.
#include <gmock/gmock.h>

#include <cfloat>
#include <string>
#include <variant>

#include "../ads/AdsFixture.h"
#include "core/PrefKeys.h"
#include "remote/FirebaseRC.h"

using device::RuntimePlatform;

// Each test boots the ad stack with bootAndSettle() and follows a setting along its path: the
// registered default or remote value, then the copy in the preferences store, then the field
// AdsManager refreshes from it. The platform and any first remote values are set before the boot,
// since names are chosen and the first copy made while it runs. Values changed later reach the
// store and the controller only after publish() and a few steps.
class FirebaseRCTest : public AdsTest {
protected:
  // Looks the component up through the singleton on each call, so after restart() it finds the new
  // one; tests call it only once bootAndSettle() has run.
  FirebaseRC& rc() { return *AdsManager::instance->FRC; }
};

TEST_F(FirebaseRCTest, DefaultsAreRegisteredUnderThePlatformsNamesWithTheirKinds) {
  bootAndSettle();
  const auto& defaults = rc().defaultValues;
  ASSERT_EQ(defaults.size(), 23u);  // the table and the three pacing keys
  // std::get throws when the variant holds another alternative, so these lines check the stored
  // kind as well as the value.
  EXPECT_EQ(std::get<std::int64_t>(defaults.at("appopen_splash_delay_count")), 2);
  EXPECT_EQ(std::get<std::int64_t>(defaults.at("banner_ad_refresh_rate")), 5);
  EXPECT_EQ(std::get<bool>(defaults.at("show_mrec_ad")), false);
  EXPECT_EQ(std::get<std::string>(defaults.at("device_model")), "NAN");
  // The defaults' own copy stores booleans as their text and numbers as floats.
  EXPECT_EQ(prefs().getString(PrefKeys::ShowBannerAd), "true");
  EXPECT_EQ(prefs().getString(PrefKeys::ShowMrecAd), "false");
  EXPECT_EQ(prefs().getFloat(PrefKeys::BannerAdRetryDelay), 20.0f);
  EXPECT_EQ(prefs().getString(PrefKeys::CrossPromoGameId), "NAN");

  // The names are picked during boot, so switching platform needs a fresh start.
  restart();
  device::Application::setPlatform(RuntimePlatform::IPhonePlayer);
  bootAndSettle();
  ASSERT_EQ(rc().defaultValues.size(), 23u);
  EXPECT_TRUE(rc().defaultValues.count("ios_show_banner_ad"));
  EXPECT_TRUE(rc().defaultValues.count("ios_interstitial_after_attempt"));
  EXPECT_TRUE(rc().defaultValues.count("device_model"));
  // The prefixed name replaces the plain one, which is why the count stays at 23.
  EXPECT_FALSE(rc().defaultValues.count("show_banner_ad"));
}

TEST_F(FirebaseRCTest, OnIosThePrefixedValuesLandUnderThePlainKeysAndTheBlockListIsUnprefixed) {
  device::Application::setPlatform(RuntimePlatform::IPhonePlayer);
  remote().setRemote("ios_banner_ad_retry_delay", "42");
  remote().setRemote("banner_ad_retry_delay", "7");  // the Android value is not this phone's
  remote().setRemote("ios_show_interstitial_ad", "false");
  remote().setRemote("device_model", "iPhone 12");
  remote().setRemote("ios_device_model", "iPhone 13");
  AdsManager& ads = bootAndSettle();
  EXPECT_EQ(prefs().getFloat(PrefKeys::BannerAdRetryDelay), 42.0f);
  EXPECT_EQ(ads.banner_ad_retry_delay, 42.0f);
  EXPECT_EQ(prefs().getString(PrefKeys::ShowInterstitialAd), "false");
  EXPECT_FALSE(ads.show_interstitial_ad);
  // Both spellings were set, and the unprefixed one wins even on iOS.
  EXPECT_EQ(prefs().getString(PrefKeys::DeviceModel), "iPhone 12");
  EXPECT_FALSE(prefs().hasKey("ios_banner_ad_retry_delay"));
}

TEST_F(FirebaseRCTest, OnlyTheExactTextFalseTurnsAFormatOff) {
  struct Case {
    const char* remoteText;  // "show_banner_ad" in the template
    bool on;                 // show_banner_ad after the copy
  };
  const Case cases[] = {{"false", false}, {"False", true}, {"FALSE", true}, {"", true}, {" false", true},
                        {"true", true},   {"0", true}};
  AdsManager& ads = bootAndSettle();
  for (const Case& c : cases) {
    remote().setRemote("show_banner_ad", c.remoteText);
    remote().publish();
    step(3);
    // The store keeps the text untouched; the on/off decision comes afterwards, so "False" is
    // stored as "False" yet reads as on.
    EXPECT_EQ(prefs().getString(PrefKeys::ShowBannerAd), c.remoteText);
    EXPECT_EQ(ads.show_banner_ad, c.on) << '"' << c.remoteText << '"';
  }
}

TEST_F(FirebaseRCTest, AnUpdateWithAnErrorIsIgnoredAndNumbersOutOfAFloatsRangeStopAtTheEdgeOfTheStore) {
  AdsManager& ads = bootAndSettle();
  remote().setRemote("banner_ad_refresh_rate", "1e300");
  // Spoils only the next publish: the first leaves the default 5 in place, the second delivers the
  // same staged 1e300.
  remote().failNextFetch();
  remote().publish();
  step(3);
  EXPECT_EQ(prefs().getFloat(PrefKeys::BannerAdRefreshRate), 5.0f);
  remote().publish();
  step(3);
  // 1e300 is far above the largest float, about 3.4e38, so it is held at FLT_MAX.
  EXPECT_EQ(prefs().getFloat(PrefKeys::BannerAdRefreshRate), FLT_MAX);
  // The store keeps what came; the ad controller does not wait an age for a banner retry.
  EXPECT_EQ(ads.banner_ad_refresh_rate, 5.0f);
}

TEST_F(FirebaseRCTest, OnAnotherPlatformNothingIsRegisteredOrCopiedButTheControllerStillStarts) {
  device::Application::setPlatform(RuntimePlatform::Desktop);
  // Staged to show that it has no effect here: the switch still reads as on at the end.
  remote().setRemote("show_banner_ad", "false");
  AdsManager& ads = bootAndSettle();
  EXPECT_TRUE(rc().defaultValues.empty());
  EXPECT_FALSE(prefs().hasKey(PrefKeys::ShowBannerAd));
  EXPECT_FALSE(prefs().hasKey(PrefKeys::DeviceModel));
  EXPECT_TRUE(ads.AdsIntializedThroughFirebaseRC);
  EXPECT_TRUE(services::Mediation::instance().isInitialized());
  EXPECT_EQ(prefs().getInt(PrefKeys::FirstTimeEnter), 1);
  // Nothing stored reads as no switch turned off.
  EXPECT_TRUE(ads.show_banner_ad);
}

TEST_F(FirebaseRCTest, TheUpdateHandlerLeavesWithTheComponent) {
  bootAndSettle();
  EXPECT_EQ(remote().subscribers(), 1u);
  // Destroys the component while the remote service lives on; a handler left subscribed would
  // later run on a dead object.
  engine.clearAll();
  EXPECT_EQ(remote().subscribers(), 0u);
}
