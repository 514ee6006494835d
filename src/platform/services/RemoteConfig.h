#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/services/Signal.h"

namespace services {

// A default the game registers: an integer, a boolean, a number or a text.
using RemoteDefault = std::variant<bool, std::int64_t, double, std::string>;

// How the last fetch ended.
enum class FetchStatus {
  Success,  // fresh values are fetched (not yet active)
  Failure,  // the fetch failed; the values in force stay
  Pending,  // no fetch has ended yet, or one is under way
};

// Where a value came from.
enum class ValueSource {
  Static,   // neither a default nor a remote value: empty text, 0
  Default,  // the registered default
  Remote,   // an activated remote value
};

// One configuration value, readable as text or as a number.
struct RemoteValue {
  std::string text;                        // the value's text form; booleans are "true"/"false"
  ValueSource source = ValueSource::Static;  // where it came from

  // The text as it is.
  const std::string& asString() const { return text; }
  // The text read as a double; 0 when it is not a finite number.
  double asDouble() const;
};

// Why a configuration update could not be delivered; None when it could.
enum class ConfigUpdateError {
  None = 0,
  Unavailable = 1,     // the template could not be reached
  ServerError = 2,     // the template was refused (damaged or hostile)
  NotFetched = 3,      // the update arrived, its values could not be fetched
};

// Arguments of a configuration-update notification.
struct ConfigUpdate {
  std::vector<std::string> updatedKeys;         // keys whose fetched value differs from the active one
  ConfigUpdateError error = ConfigUpdateError::None;  // why nothing can be activated, or None
  // The error as a number, 0 for none.
  int errorCode() const { return static_cast<int>(error); }
};

// The remote configuration service: registered defaults, fetched values that become active
// on request, and notifications when the template changes. Every continuation runs on the
// main thread, at the earliest at the start of the next frame.
class RemoteConfig {
public:
  using Done = std::function<void()>;
  using FetchDone = std::function<void(FetchStatus)>;
  using ActivateDone = std::function<void(bool changed)>;
  using UpdateHandler = std::function<void(const ConfigUpdate&)>;
  virtual ~RemoteConfig() = default;

  // Registers `defaults` (replacing earlier ones); `done` runs once they are in force.
  virtual void setDefaults(const std::map<std::string, RemoteDefault>& defaults, Done done) = 0;
  // Fetches the template unless a fetch younger than `cacheExpirationSeconds` succeeded
  // (0: always fetch); `done` runs when it ended, with the same status lastFetchStatus gives.
  virtual void fetch(double cacheExpirationSeconds, FetchDone done) = 0;
  // How the last fetch ended.
  virtual FetchStatus lastFetchStatus() const = 0;
  // Makes the fetched values the active ones; `done` gets whether anything changed.
  virtual void activate(ActivateDone done) = 0;
  // The active value of `key`: remote, else the default, else an empty static value.
  virtual RemoteValue getValue(std::string_view key) const = 0;
  // Every key that has a default or an active remote value, sorted.
  virtual std::vector<std::string> keys() const = 0;
  // Subscribes to configuration updates (the template changed, or could not be read).
  virtual SubscriptionId subscribe(UpdateHandler handler) = 0;
  // Takes a handler out again; an unknown id does nothing.
  virtual void unsubscribe(SubscriptionId id) = 0;
  // Handlers subscribed now.
  virtual std::size_t subscribers() const = 0;

  // The process's service (a scripted one until a front end installs another).
  static RemoteConfig& instance();
  // Makes `config` the process's service; null does nothing.
  static void install(std::unique_ptr<RemoteConfig> config);
};

// The text form of a default: integers in decimal, booleans "true"/"false", numbers shortest round-trip.
std::string textOf(const RemoteDefault& value);

}  // namespace services
