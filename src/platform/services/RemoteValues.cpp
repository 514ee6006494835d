/*
 * Looks configuration values up in layers of text, an active remote value hiding the registered
 * default. Fetched values stay unseen by get and keys until activate copies them over.
 */
#include "platform/services/RemoteValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace services {

void RemoteValues::setDefaults(const std::map<std::string, RemoteDefault>& defaults) {
  defaults_.clear();
  for (const auto& [key, value] : defaults) defaults_.emplace(key, textOf(value));
}

bool RemoteValues::activate() {
  // Without this flag, activating before any fetch would replace values restored by setActive with
  // an empty map.
  if (!hasFetched_) return false;
  hasFetched_ = false;
  if (fetched_ == active_) return false;
  active_ = fetched_;
  return true;
}

RemoteValue RemoteValues::get(std::string_view key) const {
  if (const auto it = active_.find(key); it != active_.end()) return RemoteValue{it->second, ValueSource::Remote};
  if (const auto it = defaults_.find(key); it != defaults_.end()) return RemoteValue{it->second, ValueSource::Default};
  return RemoteValue{};
}

std::vector<std::string> RemoteValues::keys() const {
  std::set<std::string> all;
  for (const auto& [key, value] : defaults_) all.insert(key);
  for (const auto& [key, value] : active_) all.insert(key);
  return {all.begin(), all.end()};
}

// With a=1, b=2 fetched and b=3, c=4 active, the result is a, b, c: added, changed, dropped. The
// loops cannot report the same key twice.
std::vector<std::string> RemoteValues::pendingChanges() const {
  std::vector<std::string> changed;
  for (const auto& [key, value] : fetched_) {
    const auto it = active_.find(key);
    if (it == active_.end() || it->second != value) changed.push_back(key);
  }
  for (const auto& [key, value] : active_)
    if (!fetched_.contains(key)) changed.push_back(key);
  std::sort(changed.begin(), changed.end());
  return changed;
}

}  // namespace services
