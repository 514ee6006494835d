/*
 * Plays a named clip by mapping game time to a frame number and that number to one of the clip's
 * pictures. play() calls prepare() to look the clip up, lateUpdate() advances the time and reports
 * each end reached, and picture() gives the current image while the player is prepared. When the
 * frame number changes, the target texture's version is bumped so that its users can tell. pause()
 * keeps the position, while stop() rewinds and needs a new prepare() or play().
 */
#include "platform/engine/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Texture.h"
#include "platform/engine/VideoClip.h"

namespace engine {

void VideoPlayer::onEnable() {
  if (playOnAwake) play();
}

void VideoPlayer::onDisable() { stop(); }

void VideoPlayer::lateUpdate() {
  if (!playing_) return;
  const Time& t = Engine::current().time();
  // The frame in which play() ran adds no time, so the starting picture is not skipped; stopped
  // game time holds the picture too.
  if (t.deltaTime <= 0.0 || t.frameCount == startFrame_) return;
  time_ += t.deltaTime;
  // A clip of no length ends at once, looping or not.
  if (length <= 0.0) {
    time_ = 0.0;
    // State is settled before the callbacks run, so one of them may call play() again.
    playing_ = false;
    reachLoopPoint();
    return;
  }
  // One long frame can pass several ends, each reported: length 0.1 with 0.25 elapsed loops twice
  // and leaves about 0.05. playing_ is tested again because a callback may stop the player.
  while (playing_ && time_ >= length) {
    if (isLooping) {
      time_ -= length;
    } else {
      // Held at the end, so the last frame stays up and a later play() knows to start over.
      time_ = length;
      playing_ = false;
    }
    reachLoopPoint();
  }
  showFrame();
}

void VideoPlayer::prepare() {
  // Dropped first, so a failed lookup leaves no earlier clip showing.
  clip_ = nullptr;
  prepared_ = false;
  if (clipName.empty() && url.empty()) {
    Log::error("VideoPlayer on " + gameObject().name() + ": no clip or url to play");
    return;
  }
  clip_ = clipName.empty() ? nullptr : VideoClip::find(clipName);
  if (!clip_) {
    // Said once per name: play() and prepare() are often called together.
    const std::string wanted = clipName.empty() ? url : clipName;
    if (missingName_ != wanted)
      Log::error("VideoPlayer on " + gameObject().name() + ": no video clip \"" + wanted + "\"; nothing is shown");
    missingName_ = wanted;
    return;
  }
  // Forgotten on success, so the same name is reported again if it later goes missing.
  missingName_.clear();
  prepared_ = true;
}

bool VideoPlayer::play() {
  // Runs even while playing, so a changed clipName takes effect without resetting the time.
  prepare();
  if (!prepared_) return false;
  if (playing_) return true;
  // After a finished pass playback starts over; after a pause it resumes where it was.
  if (time_ >= length) time_ = 0.0;
  playing_ = true;
  startFrame_ = Engine::current().time().frameCount;
  showFrame();
  return true;
}

void VideoPlayer::pause() { playing_ = false; }

void VideoPlayer::stop() {
  playing_ = false;
  prepared_ = false;
  time_ = 0.0;
  // No frame has number -1, so the next showFrame() always bumps the version.
  shownFrame_ = -1;
}

void VideoPlayer::setTime(double seconds) {
  time_ = std::clamp(seconds, 0.0, std::max(length, 0.0));
  if (prepared_) showFrame();
}

void VideoPlayer::setPictureSize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
}

std::int64_t VideoPlayer::frameCount() const {
  if (length <= 0.0 || frameRate <= 0.0) return 0;
  // A partial last frame counts: 2.5 seconds at 25 a second is 62.5, so 63. The small subtraction
  // keeps rounding noise from adding a frame.
  return std::int64_t(std::ceil(length * frameRate - 1e-9));
}

std::int64_t VideoPlayer::frame() const {
  const std::int64_t count = frameCount();
  if (count == 0) return 0;
  // At time_ == length the floor gives count itself, one past the last frame: 2 seconds at 25
  // gives 50, clamped to 49.
  return std::clamp(std::int64_t(std::floor(time_ * frameRate + 1e-9)), std::int64_t(0), count - 1);
}

const std::shared_ptr<Texture>* VideoPlayer::picture() const {
  if (!prepared_ || !clip_ || clip_->pictures.empty()) return nullptr;
  const std::int64_t count = std::max<std::int64_t>(frameCount(), 1);
  const auto pictures = std::int64_t(clip_->pictures.size());
  // Pictures are spread evenly over the frames: with 10 pictures and 50 frames, frame 7 shows
  // picture 1 and frame 49 picture 9.
  const std::int64_t index = std::clamp(frame() * pictures / count, std::int64_t(0), pictures - 1);
  return &clip_->pictures[std::size_t(index)];
}

void VideoPlayer::reachLoopPoint() {
  // By index with a copy: a callback may add callbacks or stop the player.
  for (std::size_t i = 0; i < loopPointReached.size(); ++i) {
    const std::function<void()> callback = loopPointReached[i];
    if (callback) callback();
  }
}

void VideoPlayer::showFrame() {
  const std::int64_t shown = frame();
  // Several updates can fall within one video frame; only the first of them counts as a redraw.
  if (shown == shownFrame_) return;
  shownFrame_ = shown;
  if (targetTexture) ++targetTexture->version;
}

static const bool registered =
    reflect::type<VideoPlayer>("VideoPlayer")
        .field("clipName", &VideoPlayer::clipName)
        .field("url", &VideoPlayer::url)
        .field("isLooping", &VideoPlayer::isLooping)
        .field("playOnAwake", &VideoPlayer::playOnAwake)
        .field("length", &VideoPlayer::length)
        .property("isPlaying", [](VideoPlayer& v) { return std::string(v.isPlaying() ? "true" : "false"); })
        .property("time", [](VideoPlayer& v) { return reflect::formatNumber(v.time()); })
        .property("frame", [](VideoPlayer& v) { return std::to_string(v.frame()); })
        .property("width", [](VideoPlayer& v) { return std::to_string(v.width()); })
        .property("height", [](VideoPlayer& v) { return std::to_string(v.height()); })
        .op("play", &VideoPlayer::play)
        .op("pause", &VideoPlayer::pause)
        .op("stop", &VideoPlayer::stop)
        .op("prepare", &VideoPlayer::prepare)
        .done();

}  // namespace engine
