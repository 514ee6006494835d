/*
 * Keeps the timing of a source's own clip and its one-shots in real time; it tracks positions and
 * does not touch samples. play() records the clip it started in playingClip_, and lateUpdate()
 * advances that clip until it ends, loops, or `clip` is pointed elsewhere. One-shots live in a
 * separate list and drop out when their length is reached. Both kinds take serials from one
 * counter.
 */
#include "platform/engine/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"

namespace engine {
namespace {
constexpr std::size_t kOneShotCapacity = 16;  // one-shots held without growing the list

// Printed true/false for scripts.
std::string yesNo(bool value) { return value ? "true" : "false"; }
}  // namespace

AudioSource::AudioSource() { oneShots_.reserve(kOneShotCapacity); }

void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
  // A hidden speaker falls silent, one-shots included.
  stop();
  oneShots_.clear();
}

void AudioSource::lateUpdate() {
  Engine& engine = Engine::current();
  // The mixer is suspended while the application is in the background.
  if (engine.paused()) return;
  // Unscaled time, so a time scale of 0 does not hold the sound.
  const double dt = engine.time().unscaledDeltaTime;
  const std::int64_t frame = engine.time().frameCount;
  advanceOwnClip(dt, frame);
  // Advanced before the sweep, so a shot that ends in this frame is removed in it.
  for (OneShot& shot : oneShots_)
    if (shot.startFrame != frame) shot.time += dt;
  std::erase_if(oneShots_, [](const OneShot& shot) { return shot.time >= shot.clip->length(); });
}

void AudioSource::advanceOwnClip(double seconds, std::int64_t frame) {
  if (!playing_) return;
  // playing_ implies that playingClip_ is set: play() sets both and stop() clears both. Assigning
  // another clip, or none, ends playback here; the new one needs its own play().
  if (clip != playingClip_) {
    stop();
    return;
  }
  if (paused_ || frame == startFrame_) return;
  time_ += seconds;
  const double length = playingClip_->length();
  if (time_ < length) return;
  if (loop && length > 0.0) {
    // Carries the overshoot into the next pass: 3.5 s into a 3 s clip becomes 0.5 s.
    time_ = std::fmod(time_, length);
  } else {
    stop();
  }
}

void AudioSource::play() {
  if (!clip) return;
  playingClip_ = clip;
  playing_ = true;
  paused_ = false;
  time_ = 0.0;
  startFrame_ = Engine::current().time().frameCount;
  // A fresh serial marks a restart even of the same clip; pausing and resuming keep the old one. A
  // play, a one-shot and a second play get 1, 2 and 3.
  playSerial_ = nextSerial_++;
}

void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0.0;
  playingClip_.reset();
}

void AudioSource::pause() {
  if (playing_) paused_ = true;
}

void AudioSource::unPause() {
  if (!paused_) return;
  paused_ = false;
  // Resumes from the next frame on, as a fresh play would.
  startFrame_ = Engine::current().time().frameCount;
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> sound, float volumeScale) {
  if (!sound) {
    Log::error("AudioSource.playOneShot on " + gameObject().name() + ": no clip");
    return;
  }
  oneShots_.push_back(OneShot{std::move(sound), nextSerial_++, volumeScale, 0.0, Engine::current().time().frameCount});
}

// The clip comparison makes this false as soon as `clip` is swapped, before lateUpdate() stops the
// old one.
bool AudioSource::isPlaying() const { return playing_ && !paused_ && clip == playingClip_; }

void AudioSource::setTime(double seconds) {
  const double length = clip ? clip->length() : 0.0;
  // Without a clip the position becomes 0. play() rewinds, so a starting offset has to be set
  // after it.
  time_ = std::clamp(seconds, 0.0, length);
}

float AudioSource::effectiveVolume() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

static const bool registered =
    reflect::type<AudioSource>("AudioSource")
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .property("isPlaying", [](AudioSource& a) { return yesNo(a.isPlaying()); })
        .property("time", [](AudioSource& a) { return reflect::formatNumber(a.time()); })
        .property("clip", [](AudioSource& a) { return a.clip ? a.clip->name : std::string("none"); })
        .property("playSerial", [](AudioSource& a) { return std::to_string(a.playSerial()); })
        .property("oneShots", [](AudioSource& a) { return std::to_string(a.oneShots().size()); })
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop)
        .op("pause", &AudioSource::pause)
        .op("unPause", &AudioSource::unPause)
        .done();

}  // namespace engine
