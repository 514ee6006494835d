#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdCover.h"
#include "ads/FormatCycle.h"
#include "ads/FullScreenArbiter.h"
#include "ads/RewardRequest.h"
#include "platform/engine/Component.h"
#include "platform/services/Signal.h"

namespace engine {
class GameObject;
}
namespace services {
class App;
struct AdError;
struct AdInfo;
struct AdReward;
enum class DependencyStatus;
}  // namespace services
class FirebaseRC;

// The ad controller: one component in the splash scene that survives every scene change and
// serves the whole game. It brings up analytics, crash reporting and the remote settings,
// starts the ad mediation once the first remote values are in, then starts the five formats
// on staggered delays. Every format operation first tests the gates kept here: the remote
// switches, the device block list, the click-limit pause and the network. Copies placed in
// later scenes remove themselves. The entry points the rest of the game calls are virtual so
// that a test can stand a recording controller in its place.
//
// Sources by concern: AdsManager.cpp (life cycle), AdsManager_startup.cpp (the start-up
// chain), AdsManager_gates.cpp (the gates and the click limit),
// AdsManager_analytics.cpp (events and debug lines), and one file per format:
// AdsManager_banner.cpp, AdsManager_interstitial.cpp, AdsManager_rewarded.cpp,
// AdsManager_appopen.cpp, AdsManager_mrec.cpp; AdsManager_fullscreen.cpp holds what the three
// full-screen formats share: one ad or cover at a time (FullScreenArbiter, AdCover), the
// cycles of the formats (FormatCycle) and the publisher's pacing.
class AdsManager : public engine::Behaviour {
public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  // The publisher accounts whose privacy-policy and more-games pages the outside links open.
  enum class StoreName {
    Lumen, Corvid, Maple, Quill, Harbor, Tandem, Saffron, Pebble, Orchid, Juniper, Cobalt,
  };
  // Where the banner sits.
  enum class Position { Top = 0, Bottom = 1 };
  // Unit of the click-limit pause.
  enum class TimeFrame { Hours = 0, Minutes = 1, Seconds = 2 };

  // Clicks on ads of this network count toward the click limit.
  static constexpr const char* kCountedNetwork = "Google AdMob";
  // Counted clicks in one run that start the click-limit pause.
  static constexpr int kClickLimit = 10;

  static inline engine::Ref<AdsManager> instance;  // the single live controller

  // ---- scene settings ----
  std::string SDKKey;                              // the mediation's SDK key
  std::string BannerID;                            // banner ad unit
  std::string InterstitialID;                      // interstitial ad unit
  std::string RewardedID;                          // rewarded ad unit
  std::string AppOpenAdID;                         // app-open ad unit
  std::string MRECId;                              // medium-rectangle ad unit
  bool usingBannerAd = true;                       // the game shows banners at all
  bool usingRewardedAd = true;                     // the game offers rewarded ads at all
  bool usingMREC = true;                           // the game shows medium rectangles at all
  StoreName CurrentStoreName = StoreName::Lumen;   // account behind the outside links
  Position bannerPosition = Position::Bottom;      // banner at the top or the bottom
  std::string storeHost = "https://play.google.com";  // the store whose page the rate link opens

  // ---- pending reward ----
  std::string sName;                               // reward kind of the latest accepted request
  int temp = 0;                                    // its level number

  // ---- what is on screen ----
  bool bannerhiddenforappopen = false;             // banner hidden to make room for an app-open ad
  bool Mrechiddenforappopen = false;               // medium rectangle hidden for an app-open ad
  bool IsbannerShowing = false;                    // the game wants the banner visible
  bool isMRECShowing = false;                      // the game wants the medium rectangle visible
  bool IsShowingAppOpenAd = false;                 // an app-open ad is on screen
  bool allowToShowAppOpen = true;                  // app-open ads may be attempted

  // ---- overlays ----
  ObjectRef LoadingAdPanel;                        // full-screen cover while an ad is fetched
  ObjectRef NoAdAvailablePanel;                    // notice that no ad can be had
  ObjectRef BannerBackImage;                       // black strip behind the banner

  // ---- loads in flight ----
  bool isBannerAllowedToLoadAd = true;             // no banner load in flight
  bool isBannerLoaded = false;                     // a banner is loaded
  bool isInterstitialAllowedToLoadAd = true;       // no interstitial load in flight
  bool isRewardedAllowedToLoadAd = true;           // no rewarded load in flight
  bool isMrecAllowedToLoadAd = true;               // no medium-rectangle load in flight
  bool isAppOpenAllowedToLoadAd = true;            // no app-open load in flight

  ObjectRef BlackImage;                            // first-run cover until the mediation is up
  engine::Ref<FirebaseRC> FRC;                     // the remote settings component
  std::string firebase_deviceModel;                // block list last read from "device_model"
  std::string deviceModel;                         // this phone's model name

  // ---- click limit ----
  int time = 24;                                   // length of the click-limit pause
  TimeFrame selectTimeFrame = TimeFrame::Hours;    // unit of `time`

  ObjectRef Rewarded_Ad_LoadingCloseBtn;           // close button on the cover for rewarded loads
  ObjectRef AppOpen_Ad_LoadingCloseBtn;            // close button on the cover for app-open loads
  bool IsDebuging = false;                         // write the step-by-step debug lines

  // ---- start-up ----
  bool AdsIntializedThroughFirebaseRC = false;     // the mediation has been started
  bool IsFirebaseInitialize = false;               // the services passed their dependency check

  // ---- remote switches and delays ----
  bool show_appopen_ad = true;                     // app-open ads on
  bool show_banner_ad = true;                      // banners on
  bool show_interstitial_ad = true;                // interstitials on
  bool show_rewarded_ad = true;                    // rewarded ads on
  bool show_mrec_ad = false;                       // medium rectangles on
  float appopenad_retry_delay = 120.0f;            // seconds
  float interstitial_ad_retry_delay = 98.0f;       // seconds
  float banner_ad_retry_delay = 120.0f;            // seconds, part of the banner's retry delay
  float rewarded_ad_retry_delay = 98.0f;           // seconds
  float mrec_ad_retry_delay = 120.0f;              // seconds
  float appopenad_refresh_rate = 10.0f;            // seconds
  float interstitial_ad_refresh_rate = 2.0f;       // seconds
  float banner_ad_refresh_rate = 10.0f;            // seconds, part of the banner's retry delay
  float rewarded_ad_refresh_rate = 2.0f;           // seconds
  float mrec_ad_refresh_rate = 10.0f;              // seconds

  int clickcounter = 0;                            // counted ad clicks in this run

  // ---- pacing the publisher sets remotely (the defaults change nothing) ----
  float fullscreen_ad_min_gap = 0.0f;              // seconds between a full-screen ad's close and the next interstitial or app-open
  int interstitial_free_levels = 0;                // no interstitial until this many levels are unlocked
  float fullscreen_ad_tap_guard = 0.0f;            // seconds after a tap before a full-screen ad may appear

  // What each reward kind pays, for requests that name only the kind (the scene builder fills it).
  std::map<std::string, RewardRequest::Grant> rewardGrants;

  // ---- formats (the static flags stay set for the rest of the run) ----
  static inline bool IsBannerCallBacksInitialize = false;        // banner made, events subscribed
  int bannerRetryAttempt = 0;                                    // banner load retries made in this run
  static inline bool IsInterstitialCallBacksInitialize = false;  // interstitial events subscribed
  bool showInterstitialFunctionAlreadyCalled = false;            // a buffered interstitial request runs
  static inline bool IsRewardedCallBacksInitialize = false;      // rewarded events subscribed
  bool stoprewardpanelclosebtn = false;            // a rewarded load is pending: its close button may come
  bool stopappopenpanelclosebtn = false;           // an app-open load is pending: its close button may come
  bool IsAppOpenAdNotLoaded = false;               // the player closed the cover: a late app-open ad stays unshown
  bool IsRewardedAdNotLoaded = false;              // the player closed the cover: a late rewarded ad stays unshown
  static inline bool IsAppOpenCallBacksInitialize = false;  // app-open events subscribed
  static inline bool IsMrecCallBacksInitialize = false;     // medium rectangle made, events subscribed
  bool mrecAdLoaded = false;                       // a medium rectangle is loaded
  services::App* app = nullptr;                    // the services' application, once they are ready

  // ---- life cycle (AdsManager.cpp) ----
  // The single-instance rule; the screen stays awake; reads the phone's model; the pause is 24 hours.
  void awake() override;
  // Listens to the application going to the background and back, through the mediation.
  void onEnable() override;
  // Stops listening.
  void onDestroy() override;
  // Puts up the first-run cover, writes the change log and brings up the services.
  void start() override;
  // The application went to the background (true) or came back (false): back in front tries an app-open ad.
  void OnAppStateChange(bool IsPause);
  // A new run of the application: the formats' once-per-run flags are clear again.
  static void resetRunFlags();

  // ---- start-up chain (AdsManager_startup.cpp) ----
  // Checks the services' dependencies; the answer carries the start-up on.
  void AnalyticsInitialize();
  // The first remote copy of an installation takes over the first-run interstitial skip count.
  void AfterAttemptInterstitial();
  // Re-reads the remote switches, delays and block list from the preferences store.
  void UpdatedFirebaseKeys();
  // After the first remote copy only, starts the mediation.
  void firebaseRCInitializedAndUpdatedValues();
  // Starts the mediation with the SDK key.
  void AdsInitialize();

  // ---- gates (AdsManager_gates.cpp) ----
  // This phone is not on the remote block list.
  bool GiveAccess();
  // No click-limit pause is in force.
  bool CheckTimeDifference();
  // The phone has an internet connection of any kind.
  bool CheckNetworkAvailablity();
  // Counts one ad click; the tenth of a run starts the click-limit pause and takes the banner and box ad down.
  void ClickCount_for_Ad();
  // Lets app-open ads be attempted again three seconds (real time) from now
  // (AdsManager_fullscreen.cpp); a newer permission replaces one still counting.
  void PermitToShowAppOpen();

  // ---- analytics (AdsManager_analytics.cpp) ----
  // Logs `Log1` with one text parameter `Log2` = `Log3`, once the services are up.
  virtual void FirebaseLogEventInGame(const std::string& Log1, const std::string& Log2, const std::string& Log3);
  // Logs `Log1` without parameters, once the services are up.
  void FirebaseLogEventInGame(const std::string& Log1);
  // Logs an ad click event, then "user_clicked_ad".
  void FirebaseLogEvent(const std::string& LogEvent);
  // Revenue reports of the five formats: each logs "ad_impression".
  void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnInterstitialAdRevenuePaidEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnAppOpenAdRevenuePaidEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnMrecAdRevenuePaidEvent(const std::string& adUnitId, const services::AdInfo& adInfo);

  // ---- banner (AdsManager_banner.cpp) ----
  // Starts the banner, 0.1 s after the mediation is up.
  void InitializeBannerAds();
  // Shows the banner (and keeps wanting it) when the format is allowed.
  virtual void ShowBanner();
  // Hides the banner and stops wanting it.
  virtual void HideBanner();

  // ---- interstitial (AdsManager_interstitial.cpp) ----
  // Starts the interstitial, 0.5 s after the mediation is up.
  void InitializeApplovinInterstitialAds();
  // Loads an interstitial ahead of a show; `needloadingpanel` puts the loading cover up meanwhile.
  virtual void LoadApplovinInterstitial(bool needloadingpanel);
  // The game's interstitial request: after `waitTime` seconds of real time shows one if it may,
  // then runs `callBack` once. A request made while another runs is dropped with its callback.
  virtual void ShowInterstitialAfterBuffer(std::function<void()> callBack, float waitTime);
  // Shows an interstitial now, unless the first-run skip count swallows this request.
  void ShowInterstitial();
  // The mediation holds a loaded interstitial.
  bool IsInterstitialAdIsReady();
  // Whether the interstitial events are subscribed.
  bool CheckIsInterstitialCallBacksInitialize();
  // The end of a buffered request: the next may come, and the caller's continuation runs.
  void callCallbackFunctions(const std::function<void()>& c);
  // Interstitial events.
  void OnInterstitialLoadedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const services::AdError& errorInfo);
  void OnInterstitialDisplayedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnInterstitialClickedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnInterstitialHiddenEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const services::AdError& errorInfo,
                                            const services::AdInfo& adInfo);

  // ---- rewarded (AdsManager_rewarded.cpp) ----
  // Starts the rewarded format, 2 s after the mediation is up.
  void InitializeApplovinRewardedAds();
  // Asks for a rewarded ad paying `rewardID` ("skip_level", "resetlook", ...) for level `rewardint`.
  virtual void FetchAndCheckRewardedAd(const std::string& rewardID, int rewardint);
  // The same request with what to pay handed over with it.
  virtual void FetchAndCheckRewardedAd(RewardRequest request);
  // Loads a rewarded ad behind the loading cover; its close button may come after 5 s of real time.
  void LoadApplovinRewardedAd();
  // Reveals the cover's close button while the load is still pending.
  void OpenRewardedAdLoadingCloseBtn();
  // The cover's close button: the player stops waiting; an ad that comes later stays unshown.
  void RewardedAdLoadingCloseBtn();
  // Grants the favour of the pending reward kind and congratulates the player.
  void GetReward();
  // Rewarded events.
  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const services::AdError& errorInfo);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnRewardedAdHiddenEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const services::AdError& errorInfo,
                                        const services::AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const services::AdReward& reward,
                                       const services::AdInfo& adInfo);

  // ---- outside links (AdsManager_links.cpp) ----
  // Opens the game's store page for rating (Android only).
  void RateUs();
  // Opens the privacy policy of the publisher account in force.
  void PrivacyPolicy();
  // Opens the other games of the publisher account in force.
  void MoreGames();

  // ---- app-open (AdsManager_appopen.cpp) ----
  // Starts the app-open format, 1 s after the mediation is up.
  void AppOpenAdInitialize();
  // Back in front: shows a ready app-open ad, or loads one behind the cover.
  void AppOpenAd();

  // ---- medium rectangle (AdsManager_mrec.cpp) ----
  // Starts the medium rectangle, 1.5 s after the mediation is up.
  void InitializeMRecAds();
  // Shows the medium rectangle (loading it first when needed) when the format is allowed.
  void ShowMREC();
  // Hides the medium rectangle and stops wanting it.
  void HideMREC();

  // ---- banner, medium rectangle and app-open: loads and ad events ----
  // (AdsManager_banner.cpp, AdsManager_mrec.cpp, AdsManager_appopen.cpp)
  // Asks for a banner when none is on its way; also the delayed retry after a failed load.
  void LoadApplovinBannerAd();
  // A banner arrived: it shows, or goes again at once when the game does not want it now.
  void OnBannerAdLoadedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  // No banner came: tried again after the remote delays, three times in a run at most.
  void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const services::AdError& adError);
  // The player tapped the banner.
  void OnBannerAdClickedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  // Asks for a medium rectangle when none is on its way.
  void LoadMRECAd();
  // A medium rectangle is loaded.
  bool isMrecAlreadyLoaded();
  // A box ad arrived: it shows, or goes again at once when the panel no longer wants it.
  void OnMRecAdLoadedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  // No box ad came; the next show request tries again.
  void OnMRecAdLoadFailedEvent(const std::string& adUnitId, const services::AdError& adError);
  // The player tapped the box ad.
  void OnMRecAdClickedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  // The box ad opened to full screen, or closed again: nothing to do.
  void OnMRecAdExpandedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnMRecAdCollapsedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  // Loads an app-open ad behind the loading cover.
  void LoadAppOpenAd();
  // Five seconds into an app-open load: the cover gets its close button while the load still runs.
  void OpenAppOpenAdLoadingCloseBtn();
  // The player closes the cover of an app-open load: a late ad is kept for the next return.
  void AppOpenAdLoadingCloseBtn();
  // App-open ad events: on screen, closed, display failed, tapped, loaded, load failed.
  void OnAdDisplayedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnAppOpenDismissedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnAdDisplayfailedEvent(const std::string& adUnitId, const services::AdError& adError,
                              const services::AdInfo& adInfo);
  void OnAdClickedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnAdLoadedEvent(const std::string& adUnitId, const services::AdInfo& adInfo);
  void OnAdLoadfailedEvent(const std::string& adUnitId, const services::AdError& adError);

protected:
  // Writes a debug line at error level while `IsDebuging` is set.
  void debugLog(const std::string& line) const;
  // A click event of a format: logs it, and counts it toward the limit when the network is counted.
  void countClick(const std::string& clickEvent, const services::AdInfo& adInfo);

private:
  // Each frame: notes the player's taps, reveals close controls and clears covers nobody can end.
  void update() override;
  // Real time now, which the close controls and the pacing count.
  static double realNow();
  // The cover for `reason` goes up / comes down (see AdCover).
  void raiseCover(AdCover::Reason reason);
  bool lowerCover(AdCover::Reason reason, const char* failure = nullptr);
  // Why a full-screen ad of `format` may not go up now (another ad or cover, pacing); null when it may.
  const char* fullScreenRefusal(services::AdFormat format) const;
  // Seconds still to wait so that the ad does not appear under a finger.
  double tapGuardLeft() const;
  // A full-screen ad goes up: app-open ads are barred and the pending permission is cancelled.
  void barAppOpen(services::AdFormat format);
  // A full-screen ad of `format` closed or failed.
  void fullScreenEnded(services::AdFormat format);
  // A remote number read back with a sanity check: negative, beyond `most` or not finite keeps `fallback`.
  float remoteNumber(std::string_view key, float fallback, float most) const;
  // Why the interstitial's gates refuse a show now; null when they pass.
  const char* interstitialGateRefusal();
  // The dependency check's answer, on the main thread.
  void afterDependencyCheck(services::DependencyStatus status);
  // The mediation reports itself up: the first-run cover goes and the formats start.
  void onMediationInitialized();
  // The "ad_impression" event of a revenue report.
  void logAdImpression(const services::AdInfo& adInfo);
  // Waits three seconds of real time, then re-allows app-open ads.
  engine::Routine permitAppOpenAfterDelay();
  // The buffered request: a wait, a load behind the cover, three looks two seconds apart, then the show.
  engine::Routine ShowingInterstitialAfterBuffer(std::function<void()> callBack, float waitTime);
  // A hundredth of a second, then the interstitial goes up.
  engine::Routine ShowingInterstitial();
  // A ready rewarded ad shows a hundredth of a second after the request.
  engine::Routine ShowRewardedAd_Direct();
  // A second after its load, the rewarded ad shows.
  engine::Routine ShowRewardedAd_AfterLoad();
  // The no-ad notice for a second and a half.
  engine::Routine NoAdHidePanel();
  // Puts the rewarded ad up; its reward is owed until it closes.
  void showRewardedAd();
  // Hides both close buttons of the loading cover, unless another format than `caller` holds it.
  void hideLoadingCloseButtons(AdCover::Reason caller);
  // Shows or hides a scene object that may be missing.
  static void setShown(const ObjectRef& object, bool shown);

  // ---- banner, medium rectangle and app-open helpers ----
  // Subscribes the banner's and the box ad's events, in their designed order.
  void subscribeBannerEvents();
  void subscribeMrecEvents();
  // The re-test both app-open show sequences begin with.
  bool appOpenMayShow();
  // Back with a ready ad: the cover stands three seconds, then the ad shows.
  engine::Routine ShowAppOpenAdAvailable_Direct();
  // An ad just loaded behind the cover: it shows a moment later.
  engine::Routine ShowAppOpenAdAvailable_AfterLoad();
  // Shows the ready app-open ad, banner and box ad making room; without one the cover comes down.
  void showAppOpenStep();
  // A mediation event handler that calls `method` while this controller lives.
  template <class... Args>
  std::function<void(Args...)> whileAlive(void (AdsManager::*method)(Args...)) {
    const engine::Ref<AdsManager> self(this);
    return [self, method](Args... args) {
      if (self) (self.get()->*method)(args...);
    };
  }

  services::SubscriptionId appStateSubscription_ = 0;    // our application-state handler, 0 when none
  services::SubscriptionId initializedSubscription_ = 0; // our mediation-initialised continuation
  std::string badLastTimeLogged_;                        // the damaged "LastTime" text already reported
  bool rewardOwed_ = false;                              // a rewarded ad is up and has not paid its reward
  RewardRequest pendingReward_;                          // the accepted rewarded request, paid at most once
  std::vector<std::function<void()>> joinedCallbacks_;   // continuations of requests made while one ran
  engine::RoutineId permitRoutine_ = 0;                  // the pending re-allowing of app-open ads
  double adGoneSince_ = -1.0;                            // real time the ad on screen went without its close event
  FullScreenArbiter arbiter_;                            // one full-screen ad at a time
  AdCover cover_;                                        // whose request holds the loading cover up
  FormatCycle interstitialCycle_;                        // where each full-screen format stands
  FormatCycle rewardedCycle_;
  FormatCycle appOpenCycle_;
};
