/*
 * Simulates ad mediation: keeps a state for each ad unit and reports through events emitted from
 * queue tasks. load asks decideLoad for an outcome and either parks the unit or lets startLoad
 * deliver it after its latency. A full-screen ad moves from its unit into onScreen_, where one at
 * a time stays until it is closed, fails or is destroyed; views such as banners stay in their
 * units and are seen while visible. Handlers hear of a change when the task runs, so tasks carry
 * copies or look units up again.
 */
#include "platform/services/LocalMediation.h"

#include <utility>

namespace services {
namespace {

constexpr int kNoFill = 204;          // load answered without an ad
constexpr int kNotStarted = -5601;    // asked before initialise
constexpr int kNotReady = -24;        // show asked with nothing loaded
constexpr int kAlreadyShowing = -23;  // show asked while another full-screen ad is up
constexpr int kDisplayFailed = -4205; // the ad could not display

}  // namespace

LocalMediation::LocalMediation(std::unique_ptr<ServiceQueue> queue) {
  if (queue) queue_ = std::move(queue);
}

void LocalMediation::initialize() {
  // Calls during a start or after it do nothing, so the event comes once. Until the task runs
  // initialized_ stays false, and a load is refused.
  if (initialized_ || initializing_) return;
  initializing_ = true;
  queue_->post([this] {
    initialized_ = true;
    initializing_ = false;
    initializedEvent().emit(MediationConfiguration{});
  });
}

void LocalMediation::createAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) {
  if (isFullScreen(format)) return;
  Unit& u = unit(format, adUnitId);
  u.created = true;
  u.position = position;
}

void LocalMediation::setAdViewExtraParameter(AdFormat format, const std::string& adUnitId, std::string_view key,
                                             std::string_view value) {
  if (isFullScreen(format)) return;
  unit(format, adUnitId).extras[std::string(key)] = std::string(value);
}

void LocalMediation::setAdViewBackgroundColor(AdFormat format, const std::string& adUnitId, AdColor color) {
  if (isFullScreen(format)) return;
  unit(format, adUnitId).background = color;
}

void LocalMediation::load(AdFormat format, const std::string& adUnitId) {
  // Counts requests, refused and ignored ones included.
  ++loads_[index(format)];
  if (!initialized_) {
    queue_->post([this, format, adUnitId] {
      events(format).loadFailed.emit(adUnitId, AdError{kNotStarted, "the mediation has not started"});
    });
    return;
  }
  Unit& u = unit(format, adUnitId);
  if (u.state == UnitState::Loading || u.state == UnitState::Parked) return;  // one load at a time
  // A ready view passes this line and loads again, which is how it gets a fresh ad.
  if (u.state == UnitState::Ready && isFullScreen(format)) return;           // already waiting to show
  if (std::optional<LoadOutcome> outcome = decideLoad(format)) {
    startLoad(format, adUnitId, *outcome);
  } else {
    // No outcome yet; the unit waits here until resolveParked asks again.
    u.state = UnitState::Parked;
  }
}

void LocalMediation::startLoad(AdFormat format, const std::string& adUnitId, const LoadOutcome& outcome) {
  Unit& u = unit(format, adUnitId);
  u.state = UnitState::Loading;
  // Tells this load from a later one under the same id: if the unit of serial 5 is destroyed and
  // loaded again as 6, the task of 5 finds 6 and stops.
  u.loadSerial = nextSerial_++;
  const std::uint64_t serial = u.loadSerial;
  queue_->postAfter(outcome.latency, [this, format, adUnitId, serial, outcome] {
    auto& units = units_[index(format)];
    const auto it = units.find(adUnitId);
    if (it == units.end() || it->second.loadSerial != serial || it->second.state != UnitState::Loading) return;
    Unit& loaded = it->second;
    if (!outcome.fill) {
      loaded.state = UnitState::Idle;
      events(format).loadFailed.emit(adUnitId, AdError{kNoFill, "No fill"});
      return;
    }
    loaded.state = UnitState::Ready;
    loaded.info = AdInfo{outcome.network, adUnitId, std::string(formatName(format)), outcome.revenue, {}};
    // Each fill may pay once, so a view that reloads while visible earns again.
    loaded.revenuePaid = false;
    // A copy, because a handler may destroy the unit during the event; payViewIfShown looks it up
    // afresh for the same reason.
    const AdInfo info = loaded.info;
    events(format).loaded.emit(adUnitId, info);
    if (!isFullScreen(format)) payViewIfShown(format, adUnitId);
  });
}

void LocalMediation::resolveParked(AdFormat format) {
  for (auto& [id, u] : units_[index(format)]) {
    if (u.state != UnitState::Parked) continue;
    std::optional<LoadOutcome> outcome = decideLoad(format);
    if (outcome) startLoad(format, id, *outcome);
  }
}

bool LocalMediation::isReady(AdFormat format, const std::string& adUnitId) const {
  const Unit* u = findUnit(format, adUnitId);
  return u && u->state == UnitState::Ready && isFullScreen(format);
}

void LocalMediation::show(AdFormat format, const std::string& adUnitId, std::string_view placement) {
  if (!isFullScreen(format)) {
    Unit& u = unit(format, adUnitId);
    // Kept even with nothing loaded, so the ad pays when its load comes in.
    u.visible = true;
    payViewIfShown(format, adUnitId);
    return;
  }
  Unit* u = nullptr;
  if (auto it = units_[index(format)].find(adUnitId); it != units_[index(format)].end()) u = &it->second;
  if (onScreen_ || !u || u->state != UnitState::Ready) {
    // With both reasons true, the ad on screen wins: the error is kAlreadyShowing.
    const AdError error = onScreen_ ? AdError{kAlreadyShowing, "another ad is on screen"}
                                    : AdError{kNotReady, "no ad is loaded"};
    AdInfo info;
    info.adUnitId = adUnitId;
    info.adFormat = std::string(formatName(format));
    queue_->post([this, format, adUnitId, error, info] { events(format).displayFailed.emit(adUnitId, error, info); });
    return;
  }
  AdInfo info = u->info;
  info.placement = std::string(placement);
  // Showing uses the ad up; the unit can load its next one while this is on screen.
  u->state = UnitState::Idle;
  // Set now rather than in the task, so a second show before the queue runs is refused.
  onScreen_ = OnScreen{format, info};
  ++showSerial_;
  queue_->post([this, format, adUnitId, info] {
    events(format).displayed.emit(adUnitId, info);
    events(format).revenuePaid.emit(adUnitId, info);
    // A full-screen ad takes the application's place: the game hears it pause.
    applicationStateEvent().emit(true);
  });
  onFullScreenShown(format);
}

void LocalMediation::hide(AdFormat format, const std::string& adUnitId) {
  if (isFullScreen(format)) return;
  // The loaded ad stays, so showing the view again needs no load and pays nothing more.
  if (auto it = units_[index(format)].find(adUnitId); it != units_[index(format)].end()) it->second.visible = false;
}

void LocalMediation::destroy(AdFormat format, const std::string& adUnitId) {
  // A load still under way ends without an event, since its task no longer finds the unit.
  units_[index(format)].erase(adUnitId);
  if (onScreen_ && onScreen_->format == format && onScreen_->info.adUnitId == adUnitId) onScreen_.reset();
}

bool LocalMediation::showing(AdFormat format) const {
  if (isFullScreen(format)) return onScreen_ && onScreen_->format == format;
  for (const auto& [id, u] : units_[index(format)])
    if (u.created && u.visible && u.state == UnitState::Ready) return true;
  return false;
}

void LocalMediation::setApplicationPaused(bool paused) {
  queue_->post([this, paused] { applicationStateEvent().emit(paused); });
}

bool LocalMediation::closeFullScreen() {
  if (!onScreen_) return false;
  // Copied first, as endFullScreen empties onScreen_ before the task runs.
  const OnScreen closing = *onScreen_;
  queue_->post([this, closing] { events(closing.format).hidden.emit(closing.info.adUnitId, closing.info); });
  endFullScreen();
  return true;
}

bool LocalMediation::click(std::optional<AdFormat> format) {
  // Without a format the full-screen ad takes the tap. With Banner asked for, it is passed over
  // and the banner views are tried instead.
  if (onScreen_ && (!format || *format == onScreen_->format)) {
    const OnScreen tapped = *onScreen_;
    queue_->post([this, tapped] { events(tapped.format).clicked.emit(tapped.info.adUnitId, tapped.info); });
    return true;
  }
  for (const AdFormat f : {AdFormat::Banner, AdFormat::Mrec}) {
    if (format && *format != f) continue;
    for (const auto& [id, u] : units_[index(f)]) {
      if (!(u.created && u.visible && u.state == UnitState::Ready)) continue;
      const std::string unitId = id;
      const AdInfo info = u.info;
      queue_->post([this, f, unitId, info] { events(f).clicked.emit(unitId, info); });
      return true;
    }
  }
  return false;
}

bool LocalMediation::reward() {
  // An ad pays its reward once, whoever says it was watched to the end.
  if (!onScreen_ || onScreen_->format != AdFormat::Rewarded || onScreen_->rewarded) return false;
  // The ad stays up; the mark turns down a second reward for this showing.
  onScreen_->rewarded = true;
  const OnScreen watched = *onScreen_;
  queue_->post([this, watched] {
    events(AdFormat::Rewarded).rewardReceived.emit(watched.info.adUnitId, AdReward{}, watched.info);
  });
  return true;
}

bool LocalMediation::failDisplay() {
  if (!onScreen_) return false;
  const OnScreen failed = *onScreen_;
  queue_->post([this, failed] {
    events(failed.format).displayFailed.emit(failed.info.adUnitId, AdError{kDisplayFailed, "the ad could not display"},
                                             failed.info);
  });
  endFullScreen();
  return true;
}

std::optional<AdViewPosition> LocalMediation::viewPosition(AdFormat format, const std::string& adUnitId) const {
  const Unit* u = findUnit(format, adUnitId);
  // A unit that has settings but was never given to createAdView has no position.
  if (!u || !u->created) return std::nullopt;
  return u->position;
}

std::string LocalMediation::viewExtra(AdFormat format, const std::string& adUnitId, const std::string& key) const {
  const Unit* u = findUnit(format, adUnitId);
  if (!u) return {};
  const auto it = u->extras.find(key);
  return it == u->extras.end() ? std::string() : it->second;
}

std::optional<LocalMediation::ShownAd> LocalMediation::shownAd(AdFormat format) const {
  if (isFullScreen(format)) {
    if (!onScreen_ || onScreen_->format != format) return std::nullopt;
    // The pointer leads into onScreen_, so the result must not be used after the ad ends.
    return ShownAd{&onScreen_->info, AdViewPosition::Centered, AdColor{}, false};
  }
  for (const auto& [id, u] : units_[index(format)]) {
    if (!(u.created && u.visible && u.state == UnitState::Ready)) continue;
    const auto adaptive = u.extras.find("adaptive_banner");
    // Likewise points into the unit. Just the exact text true counts as adaptive; 1 or True do
    // not.
    return ShownAd{&u.info, u.position, u.background, adaptive != u.extras.end() && adaptive->second == "true"};
  }
  return std::nullopt;
}

const LocalMediation::Unit* LocalMediation::findUnit(AdFormat format, const std::string& adUnitId) const {
  const auto& units = units_[index(format)];
  const auto it = units.find(adUnitId);
  return it == units.end() ? nullptr : &it->second;
}

void LocalMediation::payViewIfShown(AdFormat format, const std::string& adUnitId) {
  auto& units = units_[index(format)];
  const auto it = units.find(adUnitId);
  if (it == units.end()) return;
  Unit& u = it->second;
  // Called from show and from a finished load, so the order of the two does not matter.
  if (!u.visible || u.state != UnitState::Ready || u.revenuePaid) return;
  // Marked before the event is queued, so another show in the meantime does not pay twice.
  u.revenuePaid = true;
  const AdInfo info = u.info;
  queue_->post([this, format, adUnitId, info] { events(format).revenuePaid.emit(adUnitId, info); });
}

void LocalMediation::endFullScreen() {
  // Callers must copy onScreen_ and queue their own event first.
  onScreen_.reset();
  // The application gets the screen back.
  queue_->post([this] { applicationStateEvent().emit(false); });
}

}  // namespace services
