#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace assets {

// The shared assets made so far, by asset name. A shape or picture is made once, on first
// use, and then handed to every scene that asks; callers treat what they get as read-only.
class AssetCache {
public:
  // The asset named `key`, made by `make` if it is not there yet.
  template <class T>
  std::shared_ptr<T> get(const std::string& key, const std::function<std::shared_ptr<T>()>& make) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (const auto it = items_.find(key); it != items_.end()) return std::static_pointer_cast<T>(it->second);
    }
    // Made outside the lock: one asset may be built from others.
    std::shared_ptr<T> made = make();
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::static_pointer_cast<T>(items_.emplace(key, made).first->second);
  }
  // Forgets every asset; holders keep theirs, the next request makes a new one.
  void clear();
  // How many assets are held.
  std::size_t size() const;

private:
  mutable std::mutex mutex_;                            // guards items_
  std::map<std::string, std::shared_ptr<void>> items_;  // asset name to asset
};

// The one cache every asset function uses.
AssetCache& cache();

// Shorthand: the cached asset `key`, made by `make` (any callable returning shared_ptr<T>).
template <class T, class Make>
std::shared_ptr<T> cached(const std::string& key, Make&& make) {
  return cache().get<T>(key, std::function<std::shared_ptr<T>()>(std::forward<Make>(make)));
}

}  // namespace assets
