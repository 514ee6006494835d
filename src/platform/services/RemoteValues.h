#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/RemoteConfig.h"

namespace services {

// The three layers of configuration values every remote configuration keeps: registered
// defaults, the last fetched template and the active values. Main thread only.
class RemoteValues {
public:
  using Map = std::map<std::string, std::string, std::less<>>;

  // Replaces the registered defaults.
  void setDefaults(const std::map<std::string, RemoteDefault>& defaults);
  // Replaces the fetched values.
  void setFetched(Map values) { fetched_ = std::move(values); hasFetched_ = true; }
  // Starts the active values from a cache of an earlier run.
  void setActive(Map values) { active_ = std::move(values); }
  // Makes the fetched values active; true when that changed any value.
  bool activate();
  // The value in force for `key`.
  RemoteValue get(std::string_view key) const;
  // Keys with a default or an active value, sorted.
  std::vector<std::string> keys() const;
  // Keys whose fetched value differs from the active one (added, changed or dropped), sorted.
  std::vector<std::string> pendingChanges() const;

  const Map& active() const { return active_; }
  const Map& fetched() const { return fetched_; }

private:
  Map defaults_;            // registered defaults, as text
  Map fetched_;             // last successful fetch, not yet active
  Map active_;              // remote values in force
  bool hasFetched_ = false; // a fetch has succeeded since the last activation
};

}  // namespace services
