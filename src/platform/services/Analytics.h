#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services {

// One named parameter of an event: a text or a double.
struct EventParameter {
  std::string name;                          // parameter name, e.g. "ad_platform"
  std::variant<std::string, double> value;   // its value
};

// An event as the service recorded it.
struct LoggedEvent {
  std::int64_t id = 0;                    // running number; later events have larger ones
  double time = 0.0;                      // Unix time in seconds when it was logged
  std::string session;                    // the run that logged it
  std::string name;                       // event name, e.g. "LevelProgression"
  std::vector<EventParameter> parameters; // in the order given

  // The parameter named `name`, or null.
  const EventParameter* parameter(std::string_view name) const;
};

// The analytics service. Logging never blocks the frame; reading is for tests and the
// simulator's checks.
class Analytics {
public:
  virtual ~Analytics() = default;

  // Logs the event `name` without parameters.
  void logEvent(std::string_view name) { logEvent(name, std::span<const EventParameter>{}); }
  // Logs the event `name` with one text parameter.
  void logEvent(std::string_view name, std::string_view parameter, std::string_view value);
  // Logs the event `name` with its parameters in order.
  virtual void logEvent(std::string_view name, std::span<const EventParameter> parameters) = 0;
  // Makes every event logged so far durable (pause and quit call this).
  virtual void flush() = 0;
  // Every event with an id above `afterId`, oldest first (flushes first).
  virtual std::vector<LoggedEvent> eventsAfter(std::int64_t afterId) = 0;
  // The id of the newest event logged so far, 0 for none (flushes first), without reading them.
  virtual std::int64_t lastId() = 0;

  // The process's service (an in-memory one until a front end installs another).
  static Analytics& instance();
  // Makes `analytics` the process's service; null does nothing.
  static void install(std::unique_ptr<Analytics> analytics);
};

}  // namespace services
