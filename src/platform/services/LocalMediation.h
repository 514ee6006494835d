#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Mediation.h"
#include "platform/services/ServiceQueue.h"

namespace services {

// Ads served inside the process: the load, show and close cycle of every format, with the
// outcome of each load (fill, latency, network, revenue) decided by the subclass. Timings run
// on the engine's clock.
class LocalMediation : public Mediation {
public:
  // How one load turns out.
  struct LoadOutcome {
    bool fill = true;            // an ad comes; otherwise the load fails
    double latency = 0.0;        // seconds of real time until the answer
    std::string network;         // the serving network
    double revenue = 0.0;        // what the impression earns
  };

  // Delivers through the running engine's queue.
  LocalMediation() = default;
  // Delivers through `queue` (which this object then owns).
  explicit LocalMediation(std::unique_ptr<ServiceQueue> queue);

  void setSdkKey(std::string_view key) override { sdkKey_ = std::string(key); }
  void initialize() override;
  bool isInitialized() const override { return initialized_; }
  void createAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) override;
  void setAdViewExtraParameter(AdFormat format, const std::string& adUnitId, std::string_view key,
                               std::string_view value) override;
  void setAdViewBackgroundColor(AdFormat format, const std::string& adUnitId, AdColor color) override;
  void load(AdFormat format, const std::string& adUnitId) override;
  bool isReady(AdFormat format, const std::string& adUnitId) const override;
  void show(AdFormat format, const std::string& adUnitId, std::string_view placement = {}) override;
  void hide(AdFormat format, const std::string& adUnitId) override;
  void destroy(AdFormat format, const std::string& adUnitId) override;
  bool showing(AdFormat format) const override;
  void setApplicationPaused(bool paused) override;

  // The player closes the full-screen ad on screen; false when none is.
  bool closeFullScreen();
  // The player taps the full-screen ad on screen, else the visible ad view of `format` (or
  // the first visible one); false when there is nothing to tap.
  bool click(std::optional<AdFormat> format = std::nullopt);
  // The rewarded ad on screen earns its reward; false when none is on screen or it already has.
  bool reward();
  // The full-screen ad on screen fails to display and goes away; false when none is.
  bool failDisplay();

  // The SDK key set last.
  const std::string& sdkKey() const { return sdkKey_; }
  // Where an ad view was created; none before.
  std::optional<AdViewPosition> viewPosition(AdFormat format, const std::string& adUnitId) const;
  // An ad view's extra parameter, empty when unset.
  std::string viewExtra(AdFormat format, const std::string& adUnitId, const std::string& key) const;
  // Loads asked for so far, per format.
  std::size_t loadsRequested(AdFormat format) const { return loads_[index(format)]; }

  // An ad as the player sees it on screen, for a front end that draws the ads itself.
  struct ShownAd {
    const AdInfo* info = nullptr;                             // what is showing; valid until the mediation next changes
    AdViewPosition position = AdViewPosition::BottomCenter;   // ad views: where on the screen
    AdColor background;                                       // ad views: the colour behind
    bool adaptive = false;                                    // ad views: spans the screen's width
  };
  // The full-screen ad on screen when it is of `format`, else the visible loaded ad view of
  // `format`; none when no such ad shows.
  std::optional<ShownAd> shownAd(AdFormat format) const;

protected:
  // How the next load of `format` turns out; none parks it until `resolveParked`.
  virtual std::optional<LoadOutcome> decideLoad(AdFormat format) = 0;
  // A full-screen ad has appeared (its displayed event is queued).
  virtual void onFullScreenShown(AdFormat /*format*/) {}
  // Decides every parked load of `format` again.
  void resolveParked(AdFormat format);
  ServiceQueue& queue() { return *queue_; }
  // Counts full-screen shows; tells a timer whether the ad it was set for is still up.
  std::uint64_t showSerial() const { return showSerial_; }

private:
  enum class UnitState { Idle, Parked, Loading, Ready };
  // One ad unit of one format.
  struct Unit {
    UnitState state = UnitState::Idle;  // where its load cycle stands
    AdInfo info;                        // the ad loaded (or loading)
    std::uint64_t loadSerial = 0;       // drops answers of a load that was destroyed
    bool created = false;               // ad views: created
    AdViewPosition position = AdViewPosition::BottomCenter;  // ad views: where
    AdColor background;                 // ad views: colour behind
    std::map<std::string, std::string> extras;  // ad views: local extra parameters
    bool visible = false;               // ad views: the game made it visible
    bool revenuePaid = false;           // ad views: this load's impression was paid
  };
  // The full-screen ad on screen.
  struct OnScreen {
    AdFormat format = AdFormat::Interstitial;  // its format
    AdInfo info;                               // what it is
    bool rewarded = false;                     // its reward was earned (once per ad)
  };

  static std::size_t index(AdFormat f) { return static_cast<std::size_t>(f); }
  Unit& unit(AdFormat format, const std::string& adUnitId) { return units_[index(format)][adUnitId]; }
  const Unit* findUnit(AdFormat format, const std::string& adUnitId) const;
  // Starts the load of a unit with a decided outcome.
  void startLoad(AdFormat format, const std::string& adUnitId, const LoadOutcome& outcome);
  // Pays an ad view's impression once it is both loaded and visible.
  void payViewIfShown(AdFormat format, const std::string& adUnitId);
  // Ends the full-screen ad on screen, the application coming back.
  void endFullScreen();

  std::unique_ptr<ServiceQueue> queue_ = std::make_unique<ServiceQueue>();  // delivers events
  std::string sdkKey_;                                          // account key
  bool initialized_ = false;                                    // started
  bool initializing_ = false;                                   // initialise asked, not yet answered
  std::array<std::map<std::string, Unit>, kAdFormats> units_;   // per format, by ad unit id
  std::array<std::size_t, kAdFormats> loads_{};                 // loads asked for, per format
  std::optional<OnScreen> onScreen_;                            // full-screen ad now showing
  std::uint64_t nextSerial_ = 1;                                // next load serial
  std::uint64_t showSerial_ = 0;                                // full-screen shows so far
};

}  // namespace services
