#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace services {

class App;

// Outcome of the services' dependency check: available, or why not.
enum class DependencyStatus {
  Available,           // every service can start
  Disabled, // a needed part is switched off on the device
  Damaged,  // a needed part is damaged
  Missing,  // a needed part is not on the device
  Denied, // the game may not use a needed part
  Outdated, // a needed part is too old
  Updating, // a needed part is being updated right now
  Unknown,    // any other reason
};

// The status's name, as the game logs it ("Available", "Missing", ...).
std::string_view statusName(DependencyStatus status);
// The status named `name` (letter case ignored; "ok" is Available); none for an unknown name.
std::optional<DependencyStatus> statusFromName(std::string_view name);

// The services' common start-up: checks that the services can run and hands out the
// application object.
class DependencyCheck {
public:
  using Done = std::function<void(DependencyStatus)>;
  virtual ~DependencyCheck() = default;

  // Checks asynchronously; `done` runs on the main thread with the status.
  virtual void checkAndFixDependencies(Done done) = 0;
  // The services' default application object.
  virtual App& defaultApp();

  // The process's check (a scripted one, answering Available, until a front end installs another).
  static DependencyCheck& instance();
  // Makes `check` the process's check; null does nothing.
  static void install(std::unique_ptr<DependencyCheck> check);
};

}  // namespace services
