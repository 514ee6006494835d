/*
 * Clears and counts the cached assets under the mutex, and owns the single instance, constructed
 * on first use.
 */
#include "content/assets/AssetCache.h"

namespace assets {

void AssetCache::clear() {
  const std::lock_guard<std::mutex> lock(mutex_);
  items_.clear();
}

std::size_t AssetCache::size() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return items_.size();
}

AssetCache& cache() {
  static AssetCache instance;
  return instance;
}

}  // namespace assets
