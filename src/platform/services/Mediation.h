#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/Signal.h"

namespace services {

// The five kinds of ad the mediation serves.
enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3, Mrec = 4 };
inline constexpr std::size_t kAdFormats = 5;

// The format's short name: "banner", "interstitial", "rewarded", "appopen", "mrec".
std::string_view formatName(AdFormat format);
// The format with that short name; none for another text.
std::optional<AdFormat> formatFromName(std::string_view name);
// True for the formats that cover the screen until closed (interstitial, rewarded, app-open).
bool isFullScreen(AdFormat format);

// Where an ad view (banner, medium rectangle) sits on the screen.
enum class AdViewPosition { TopCenter, BottomCenter, TopLeft, BottomLeft, Centered };

// An ad view's background colour, components 0 to 1.
struct AdColor {
  float r = 0.0f;  // red
  float g = 0.0f;  // green
  float b = 0.0f;  // blue
  float a = 1.0f;  // opacity
};

// What the mediation tells about one ad: which network served it and what it earned.
struct AdInfo {
  std::string networkName;  // the serving network, e.g. "Google AdMob"
  std::string adUnitId;     // the ad unit it was loaded for
  std::string adFormat;     // the format's short name
  double revenue = 0.0;     // what the impression earned, in US dollars
  std::string placement;    // placement given to show, empty when none
  // The whole record as one line of text.
  std::string toString() const;
};

// Why a load or a show failed. The game logs it at most.
struct AdError {
  int code = 0;         // the mediation's error number
  std::string message;  // what went wrong
};

// The reward of a rewarded ad. The game does not read it.
struct AdReward {
  std::string label = "coins";  // what is rewarded
  int amount = 1;               // how much
};

// The mediation's configuration, handed to the initialised event. The game does not read it.
struct MediationConfiguration {
  std::string countryCode = "US";  // where the device is
};

// Every event one format can raise; banner and medium rectangle raise no displayed, hidden or
// reward events, only the medium rectangle raises expanded and collapsed. The first argument
// is always the ad unit id.
struct AdEvents {
  Signal<const std::string&, const AdInfo&> loaded;                          // an ad is ready
  Signal<const std::string&, const AdError&> loadFailed;                     // no ad came
  Signal<const std::string&, const AdInfo&> displayed;                       // a full-screen ad is on screen
  Signal<const std::string&, const AdError&, const AdInfo&> displayFailed;   // a full-screen ad could not show
  Signal<const std::string&, const AdInfo&> clicked;                         // the player tapped the ad
  Signal<const std::string&, const AdInfo&> revenuePaid;                     // the impression earned revenue
  Signal<const std::string&, const AdInfo&> hidden;                          // a full-screen ad closed
  Signal<const std::string&, const AdReward&, const AdInfo&> rewardReceived; // a rewarded ad earned its reward
  Signal<const std::string&, const AdInfo&> expanded;                        // an ad view opened full screen
  Signal<const std::string&, const AdInfo&> collapsed;                       // an expanded ad view closed again
};

// The advertising mediation service. Every event is raised on the main thread, at the
// earliest at the start of the next frame, never inside the call that caused it.
class Mediation {
public:
  virtual ~Mediation() = default;

  // Sets the key the mediation account is known by.
  virtual void setSdkKey(std::string_view key) = 0;
  // Starts the mediation; the initialised event follows.
  virtual void initialize() = 0;
  // True once the mediation has started.
  virtual bool isInitialized() const = 0;

  // Creates the ad view of a banner or medium rectangle for `adUnitId` at `position`.
  virtual void createAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) = 0;
  // Sets a local extra parameter of an ad view ("adaptive_banner" = "true").
  virtual void setAdViewExtraParameter(AdFormat format, const std::string& adUnitId, std::string_view key,
                                       std::string_view value) = 0;
  // Sets the colour behind an ad view.
  virtual void setAdViewBackgroundColor(AdFormat format, const std::string& adUnitId, AdColor color) = 0;
  // Asks for an ad; the loaded or load-failed event answers.
  virtual void load(AdFormat format, const std::string& adUnitId) = 0;
  // True while a loaded ad of a full-screen format waits to be shown.
  virtual bool isReady(AdFormat format, const std::string& adUnitId) const = 0;
  // Shows the loaded full-screen ad (displayed or display-failed follows), or makes an ad view visible.
  virtual void show(AdFormat format, const std::string& adUnitId, std::string_view placement = {}) = 0;
  // Hides an ad view; it stays loaded.
  virtual void hide(AdFormat format, const std::string& adUnitId) = 0;
  // Takes an ad view (or a loaded full-screen ad) away for good.
  virtual void destroy(AdFormat format, const std::string& adUnitId) = 0;
  // True while an ad of `format` is on screen (ad views: visible with an ad loaded).
  virtual bool showing(AdFormat format) const = 0;
  // The application went to the background (true) or came back (false); the
  // application-state event follows.
  virtual void setApplicationPaused(bool paused) = 0;

  // Raised once the mediation has started.
  Signal<const MediationConfiguration&>& initializedEvent() { return initialized_; }
  // Raised when the application is paused (true) or resumed (false), full-screen ads included.
  Signal<bool>& applicationStateEvent() { return applicationState_; }
  // The events of one format.
  AdEvents& events(AdFormat format) { return events_[static_cast<std::size_t>(format)]; }

  // The process's mediation (a scripted one until a front end installs another).
  static Mediation& instance();
  // Makes `mediation` the process's; null does nothing.
  static void install(std::unique_ptr<Mediation> mediation);

private:
  Signal<const MediationConfiguration&> initialized_;  // initialised event
  Signal<bool> applicationState_;                      // application-state event
  std::array<AdEvents, kAdFormats> events_;            // per format
};

}  // namespace services
