#include "platform/engine/VideoClip.h"

#include <map>
#include <mutex>

namespace engine {
namespace {

// One registered clip: its maker, and the clip once made.
struct Entry {
  std::function<std::shared_ptr<const VideoClip>()> make;  // runs on first use
  std::shared_ptr<const VideoClip> made;                    // null until then
};

// Every registered clip by name.
struct Registry {
  std::mutex mutex;                               // guards clips
  std::map<std::string, Entry, std::less<>> clips;  // by name
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void VideoClip::add(const std::string& name, std::function<std::shared_ptr<const VideoClip>()> make) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.clips[name] = Entry{std::move(make), nullptr};
}

std::shared_ptr<const VideoClip> VideoClip::find(std::string_view name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto it = r.clips.find(name);
  if (it == r.clips.end()) return nullptr;
  if (!it->second.made && it->second.make) it->second.made = it->second.make();
  return it->second.made;
}

void VideoClip::clear() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.clips.clear();
}

}  // namespace engine
