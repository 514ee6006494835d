// The simulator's commands on the services: the scripted ad network, the internet, the
// dependency check, the remote template, and the checks of breadcrumbs and analytics events.
#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/device/Network.h"
#include "platform/engine/Reflection.h"
#include "platform/services/Analytics.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/FakeDependencyCheck.h"
#include "platform/services/FakeRemoteConfig.h"
#include "platform/services/Mediation.h"
#include "platform/services/ScriptedMediation.h"
#include "sim/SimRunner.h"

namespace {

// An event parameter's value as a script compares it: text as it is, numbers shortest round-trip.
std::string printedValue(const services::EventParameter& p) {
  if (const std::string* text = std::get_if<std::string>(&p.value)) return *text;
  return engine::reflect::formatNumber(std::get<double>(p.value));
}

// The events logged after `afterId`, oldest first.
std::vector<services::LoggedEvent> eventsAfter(std::int64_t afterId) {
  return services::Analytics::instance().eventsAfter(afterId);
}

}  // namespace

// Breadcrumb and event checks look only at what this run writes.
void SimRunner::startServiceChecks() {
  crumbSince_ = services::CrashReporter::instance().written();
  // Only where earlier runs' events end: a long-played database is never read whole.
  eventSince_ = services::Analytics::instance().lastId();
}

// The scripted ad network: how the next loads of a format turn out, and what the player does
// with the ad on screen.
SimRunner::Outcome SimRunner::ads(const Args& args) {
  auto* mediation = dynamic_cast<services::LocalMediation*>(&services::Mediation::instance());
  if (!mediation) return error("no ad network of the game's own is running");
  const std::string& verb = args[0].text;

  // Acting on what is on screen.
  if (verb == "close" || verb == "reward" || verb == "fail-display" || verb == "click") {
    std::optional<services::AdFormat> format;
    if (args.size() > 2 || (args.size() == 2 && verb != "click"))
      return error("write ads close, ads reward, ads fail-display or ads click [FORMAT]");
    if (args.size() == 2) {
      format = services::formatFromName(args[1].text);
      if (!format) return error("the format is banner, interstitial, rewarded, appopen or mrec, got " + shown(args[1].text));
    }
    bool acted = false;
    if (verb == "close") acted = mediation->closeFullScreen();
    else if (verb == "reward") acted = mediation->reward();
    else if (verb == "fail-display") acted = mediation->failDisplay();
    else acted = mediation->click(format);
    if (!acted) return failed(verb == "click" ? "an ad on screen to click" : "a full-screen ad on screen", "none");
    return done();
  }

  // Scripting the next loads.
  if (verb != "fill" && verb != "latency" && verb != "network" && verb != "revenue")
    return error("unknown command \"ads " + verb + "\"");
  if (args.size() != 3) return error("write ads " + verb + " FORMAT VALUE");
  auto* scripted = dynamic_cast<services::ScriptedMediation*>(mediation);
  if (!scripted) return error("ads " + verb + " needs --mediation script");
  const std::optional<services::AdFormat> format = services::formatFromName(args[1].text);
  if (!format) return error("the format is banner, interstitial, rewarded, appopen or mrec, got " + shown(args[1].text));
  const Token& value = args[2];
  if (verb == "fill") {
    if (value.text != "yes" && value.text != "no") return error("ads fill takes yes or no, got " + shown(value.text));
    scripted->setFill(*format, value.text == "yes");
  } else if (verb == "network") {
    scripted->setNetwork(*format, value.text);
  } else {
    const std::optional<double> v = number(value.text);
    if (!v || (verb == "latency" && *v < 0)) return error("ads " + verb + " needs a number, got " + shown(value.text));
    if (verb == "latency") scripted->setLatency(*format, *v);
    else scripted->setRevenue(*format, *v);
  }
  return done();
}

// Whether an ad of the format is on screen now (banner and medium rectangle: visible).
SimRunner::Outcome SimRunner::expectAd(const Args& args) {
  const std::optional<services::AdFormat> format = services::formatFromName(args[0].text);
  if (!format) return error("the format is banner, interstitial, rewarded, appopen or mrec, got " + shown(args[0].text));
  const std::string& want = args[1].text;
  if (want != "showing" && want != "none") return error("expect ad takes showing or none, got " + shown(want));
  const bool showing = services::Mediation::instance().showing(*format);
  if (showing == (want == "showing")) return done();
  return failed(args[0].text + " " + want, showing ? "showing" : "none");
}

// The phone's internet connection.
SimRunner::Outcome SimRunner::net(const Args& args) {
  const std::string& v = args[0].text;
  if (v != "on" && v != "off") return error("net takes on or off, got " + shown(v));
  device::Network::setReachability(v == "on" ? device::Reachability::ViaLocalAreaNetwork
                                             : device::Reachability::NotReachable);
  return done();
}

// What the services' dependency check answers from now on.
SimRunner::Outcome SimRunner::deps(const Args& args) {
  auto* check = dynamic_cast<services::FakeDependencyCheck*>(&services::DependencyCheck::instance());
  if (!check) return error("the dependency check is not the scripted one");
  const std::optional<services::DependencyStatus> status = services::statusFromName(args[0].text);
  if (!status)
    return error("deps takes ok or a status (Disabled, Damaged, Missing, Denied, Outdated, Updating, Unknown), got " +
                 shown(args[0].text));
  check->setStatus(*status);
  return done();
}

// The remote template: change a value, push a real-time update, make the next fetch fail.
SimRunner::Outcome SimRunner::remote(const Args& args) {
  auto* config = dynamic_cast<services::FakeRemoteConfig*>(&services::RemoteConfig::instance());
  if (!config) return error("the remote settings are not the scripted ones");
  const std::string& verb = args[0].text;
  if (verb == "set") {
    if (args.size() != 3) return error("write remote set KEY VALUE");
    config->setRemote(args[1].text, args[2].text);
  } else if (verb == "publish" || verb == "fail") {
    if (args.size() != 1) return error("write remote " + verb + " alone");
    if (verb == "publish") config->publish();
    else config->failNextFetch();
  } else {
    return error("unknown command \"remote " + verb + "\"");
  }
  return done();
}

// A breadcrumb equal to the text was written since the previous breadcrumb check.
SimRunner::Outcome SimRunner::expectCrumb(const Args& args) {
  std::string text = args[0].text;
  for (std::size_t i = 1; i < args.size(); ++i) text += " " + args[i].text;
  const services::CrashReporter& reporter = services::CrashReporter::instance();
  const std::size_t written = reporter.written();
  const std::vector<std::string> kept = reporter.recent();
  // The crumbs written since the last check that the ring still holds.
  const std::size_t fresh = std::min(written - crumbSince_, kept.size());
  for (std::size_t i = kept.size() - fresh; i < kept.size(); ++i) {
    if (kept[i] == text) {
      crumbSince_ = written;
      return done();
    }
  }
  return failed("a breadcrumb " + shown(text), fresh == 0 ? "none" : "last " + shown(kept.back()));
}

// An analytics event of that name (with those parameter values) was logged since the
// previous event check; the next check looks at the events after it.
SimRunner::Outcome SimRunner::expectEvent(const Args& args) {
  if (args.size() % 2 == 0) return error("write expect event NAME followed by PARAM VALUE pairs");
  for (std::size_t i = 2; i < args.size(); i += 2)
    if (const std::optional<Outcome> bad = badValue(args[i])) return *bad;
  const std::string& name = args[0].text;
  std::string nearest;  // why the closest event of that name did not match
  for (const services::LoggedEvent& event : eventsAfter(eventSince_)) {
    if (event.name != name) continue;
    bool match = true;
    for (std::size_t i = 1; i + 1 < args.size() && match; i += 2) {
      const services::EventParameter* p = event.parameter(args[i].text);
      if (!p) {
        nearest = "no parameter " + args[i].text;
        match = false;
      } else if (compare(args[i + 1], printedValue(*p)).kind != Outcome::Kind::Done) {
        nearest = args[i].text + " " + shown(printedValue(*p));
        match = false;
      }
    }
    if (match) {
      eventSince_ = event.id;
      return done();
    }
  }
  std::string wanted = "an event " + name;
  for (std::size_t i = 1; i + 1 < args.size(); i += 2) wanted += " " + args[i].text + " " + shown(args[i + 1].text);
  return failed(wanted, nearest.empty() ? "none" : name + " with " + nearest);
}

// No analytics event of that name was logged since the previous event check.
SimRunner::Outcome SimRunner::expectNoEvent(const Args& args) {
  const std::vector<services::LoggedEvent> events = eventsAfter(eventSince_);
  for (const services::LoggedEvent& event : events)
    if (event.name == args[0].text) return failed("no event " + args[0].text, "one");
  if (!events.empty()) eventSince_ = events.back().id;
  return done();
}
