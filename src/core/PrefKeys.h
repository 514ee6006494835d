#pragma once
#include <string>
#include <string_view>

// Every key the game keeps in the preferences store, in one place. Reading an absent key
// gives 0, 0.0 or "" unless a reader names another default (only the two volumes do: 1.0).
// Flags are integers: 1 set, 0 or absent clear.
namespace PrefKeys {

// Progress and wallet.
inline constexpr std::string_view UnlockedLevels = "UnlockedLevels";  // int: highest playable level index
inline constexpr std::string_view SelectedLevel = "SelectedLevel";    // int: level the salon plays
inline constexpr std::string_view Cash = "cash";                      // int: the wallet
inline constexpr std::string_view GiveCash1 = "givecash_1";           // flag: first-run 500 cash paid
inline constexpr std::string_view LevelPanel = "levelpanel";          // flag: last next-level press left a trial

// Level play.
inline constexpr std::string_view PlayCutScene = "PlayCutScene";      // int: 1 from the menu, 2 from next level
inline constexpr std::string_view FirstTime = "FirstTime";            // int: required look closed once this visit
inline constexpr std::string_view ColourSelected = "ColourSelected";  // int: colour slot, only 0 is written
inline constexpr std::string_view Tutorial = "Tutorial";              // flag: tutorial completed

// Sound (read with default 1.0).
inline constexpr std::string_view SoundVolume = "SoundVolume";  // float: effects volume, 0 or 1
inline constexpr std::string_view MusicVolume = "MusicVolume";  // float: music volume, 0 or 1
inline constexpr float kDefaultVolume = 1.0f;                   // volume when never set

// Decor: per category an ownership prefix (+ item index), a choice key and a trial flag.
inline constexpr std::string_view ItemGetFromAd = "item_get_from_ad";   // flag: a trial item is in force
inline constexpr std::string_view StopShowingAd = "stop_showing_ad";    // flag: next panel closing skips its ad
inline constexpr std::string_view ShowOnSelect = "show_on_select";      // int: panel closings toward an ad

// The eight decor categories' key stems, in the order the shop lists them.
inline constexpr std::string_view kDecorCategories[] = {"chairs", "lamp", "sofa", "furniture",
                                                        "carpet", "sticker", "wall", "fan"};
// "buy" + category + item index, e.g. "buysofa3".
inline std::string decorOwned(std::string_view category, int item) {
  return "buy" + std::string(category) + std::to_string(item);
}
// "select" + category, e.g. "selectwall".
inline std::string decorSelected(std::string_view category) { return "select" + std::string(category); }
// "select" + category + "_fromAd", e.g. "selectfan_fromAd".
inline std::string decorFromAd(std::string_view category) { return "select" + std::string(category) + "_fromAd"; }

// Advertising pacing.
inline constexpr std::string_view FirstTimeUser = "firstTimeUser";                  // flag: first ad start done
inline constexpr std::string_view FirstTimeEnter = "firsttimeenter";                // flag: skip count taken over
inline constexpr std::string_view InterstitialCallAfter = "Interstitial_Call_After";  // float: requests to skip
inline constexpr std::string_view LastTime = "LastTime";                            // text: Unix time of click limit

// Remote settings copied into the store (texts count as off only when exactly "false").
inline constexpr std::string_view ShowBannerAd = "show_banner_ad";
inline constexpr std::string_view ShowInterstitialAd = "show_interstitial_ad";
inline constexpr std::string_view ShowRewardedAd = "show_rewarded_ad";
inline constexpr std::string_view ShowAppOpenAd = "show_appopen_ad";
inline constexpr std::string_view ShowMrecAd = "show_mrec_ad";
inline constexpr std::string_view InterstitialAfterAttempt = "interstitial_after_attempt";  // float
inline constexpr std::string_view BannerAdRetryDelay = "banner_ad_retry_delay";             // float, seconds
inline constexpr std::string_view InterstitialAdRetryDelay = "interstitial_ad_retry_delay";
inline constexpr std::string_view RewardedAdRetryDelay = "rewarded_ad_retry_delay";
inline constexpr std::string_view MrecAdRetryDelay = "mrec_ad_retry_delay";
inline constexpr std::string_view AppOpenAdRetryDelay = "appopenad_retry_delay";
inline constexpr std::string_view BannerAdRefreshRate = "banner_ad_refresh_rate";  // float, seconds
inline constexpr std::string_view InterstitialAdRefreshRate = "interstitial_ad_refresh_rate";
inline constexpr std::string_view RewardedAdRefreshRate = "rewarded_ad_refresh_rate";
inline constexpr std::string_view MrecAdRefreshRate = "mrec_ad_refresh_rate";
inline constexpr std::string_view AppOpenAdRefreshRate = "appopenad_refresh_rate";
inline constexpr std::string_view DeviceModel = "device_model";  // text: comma-separated blocked models
// Pacing the publisher may set; 0 changes nothing.
inline constexpr std::string_view FullScreenAdMinGap = "fullscreen_ad_min_gap";        // float, seconds between full-screen ads
inline constexpr std::string_view InterstitialFreeLevels = "interstitial_free_levels";  // float, levels played without interstitials
inline constexpr std::string_view FullScreenAdTapGuard = "fullscreen_ad_tap_guard";    // float, seconds after a tap
inline constexpr std::string_view AppOpenSplashDelayCount = "appopen_splash_delay_count";  // float, unread
inline constexpr std::string_view CrossPromoGameId = "cross_promo_game_id";                // text, unread
inline constexpr std::string_view CrossPromoGameImage = "cross_promo_game_image";          // text, unread

}  // namespace PrefKeys
