/*
 * Runs keyframe clips in game time: play() selects a clip by its index in current_ and shows its
 * first pose, then lateUpdate() moves time_ on and has sample() write the blended pose to the
 * transform. An index of -1 means nothing plays, and stop() returns to it without touching the
 * pose. Tracks are sorted once, in addClip(), and the lookups and durations rely on that order.
 */
#include "platform/engine/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"

namespace engine {
namespace {
const std::string kNoClip;  // currentClip() when nothing plays

// Value of a time-ordered track at `t`: held before the first key and after the last.
glm::vec3 valueAt(const std::vector<Animation::Key>& keys, float t) {
  // Needs at least one key; sample() skips empty tracks before calling.
  if (t <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Animation::Key& b = keys[i];
    // Two keys at one time make a jump: with 10 and 50 both at 1 s and 60 at 2 s, t = 1 gives 10
    // and t = 1.5 gives 55.
    if (t > b.time) continue;
    const Animation::Key& a = keys[i - 1];
    const float span = b.time - a.time;
    return span > 0.0f ? glm::mix(a.value, b.value, (t - a.time) / span) : b.value;
  }
  return keys.back().value;
}

// Latest key time of a track, 0 when it has none.
float lastKey(const std::vector<Animation::Key>& keys) { return keys.empty() ? 0.0f : keys.back().time; }

// Stable, so keys sharing a time keep their given order and a jump keeps its direction.
void sortKeys(std::vector<Animation::Key>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const Animation::Key& a, const Animation::Key& b) { return a.time < b.time; });
}
}  // namespace

// A set length wins even over later keys, which are then not reached.
float Animation::Clip::duration() const {
  if (length > 0.0f) return length;
  return std::max({lastKey(position), lastKey(rotation), lastKey(scale)});
}

void Animation::onEnable() {
  if (playAutomatically) play();
}

void Animation::onDisable() { stop(); }

void Animation::lateUpdate() {
  if (current_ < 0) return;
  const Time& t = Engine::current().time();
  // The frame that called play() already shows the first pose, so its delta is not added.
  if (t.deltaTime <= 0.0 || t.frameCount == startFrame_) return;
  const Clip& c = clips_[std::size_t(current_)];
  const double length = double(c.duration());
  time_ += t.deltaTime;
  if (time_ < length) {
    sample(c, float(time_));
  } else if (c.wrapMode == WrapMode::Loop && length > 0.0) {
    // Carries the overshoot into the next pass: 0.6 s into a 0.5 s clip becomes 0.1 s. A loop of
    // zero length ends like a clip played once, as fmod by zero gives NaN.
    time_ = std::fmod(time_, length);
    sample(c, float(time_));
  } else {
    // A clip played once rests on its last pose.
    sample(c, float(length));
    stop();
  }
}

void Animation::addClip(Clip added) {
  sortKeys(added.position);
  sortKeys(added.rotation);
  sortKeys(added.scale);
  for (Clip& existing : clips_)
    if (existing.name == added.name) {
      // Replaced in its slot, so current_ stays valid; if this clip is playing, it goes on from
      // time_ with the new keys.
      existing = std::move(added);
      return;
    }
  clips_.push_back(std::move(added));
}

// The pointer is into clips_, so a later addClip() may invalidate it.
const Animation::Clip* Animation::getClip(const std::string& name) const {
  for (const Clip& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

bool Animation::play() {
  if (!clip.empty()) return play(clip);
  if (clips_.empty()) {
    Log::error("Animation on " + gameObject().name() + ": no clip to play");
    return false;
  }
  return play(clips_.front().name);
}

bool Animation::play(const std::string& name) {
  for (std::size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name != name) continue;
    current_ = int(i);
    time_ = 0.0;
    startFrame_ = Engine::current().time().frameCount;
    sample(clips_[i], 0.0f);
    return true;
  }
  // An unknown name leaves the clip already playing untouched.
  Log::error("Animation on " + gameObject().name() + ": no clip \"" + name + "\"");
  return false;
}

void Animation::stop() {
  current_ = -1;
  time_ = 0.0;
}

bool Animation::isPlaying(const std::string& name) const {
  return current_ >= 0 && clips_[std::size_t(current_)].name == name;
}

const std::string& Animation::currentClip() const {
  return current_ >= 0 ? clips_[std::size_t(current_)].name : kNoClip;
}

void Animation::sample(const Clip& c, float seconds) {
  GameObject* moved = c.child.empty() ? &gameObject() : gameObject().findChild(c.child);
  // Without the named child no pose is written, yet the clip's time still runs.
  if (!moved) return;
  Transform& t = moved->transform();
  if (!c.position.empty()) t.setLocalPosition(valueAt(c.position, seconds));
  if (!c.rotation.empty()) t.setLocalEulerAngles(valueAt(c.rotation, seconds));
  if (!c.scale.empty()) t.setLocalScale(valueAt(c.scale, seconds));
}

static const bool registered =
    reflect::type<Animation>("Animation")
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .property("isPlaying", [](Animation& a) { return std::string(a.isPlaying() ? "true" : "false"); })
        .property("currentClip", [](Animation& a) { return a.currentClip().empty() ? std::string("none") : a.currentClip(); })
        .property("time", [](Animation& a) { return reflect::formatNumber(a.time()); })
        .op("play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::play))
        .op("stop", &Animation::stop)
        .done();

}  // namespace engine
