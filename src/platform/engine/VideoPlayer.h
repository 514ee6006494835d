#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class RenderTexture;
class Texture;
class VideoClip;

// Plays a registered video clip into a render texture (the tattoo tutorial): `clipName`
// selects the clip, whose pictures are spread over the pass; a name with no clip logs one
// line and plays nothing. Drawing the picture is the front end's business; this keeps the
// clock, the frame shown and the end-of-pass callbacks. Playback advances in game time.
class VideoPlayer : public Behaviour {
public:
  std::string clipName;                          // video asset played
  std::string url;                               // or an address to play from
  std::shared_ptr<RenderTexture> targetTexture;  // where frames go; its version moves with each new frame
  bool isLooping = false;                        // starts over at the end instead of stopping
  bool playOnAwake = false;                      // plays whenever the player is enabled
  double length = 0.0;                           // seconds of one pass
  double frameRate = 30.0;                       // frames a second
  std::vector<std::function<void()>> loopPointReached;  // called in order at the end of each pass

  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

  // Makes the clip ready to show; play() does this too.
  void prepare();
  // Plays on from where it was, or from the start after it stopped or ended; false without a clip.
  bool play();
  // Holds the picture where it is.
  void pause();
  // Stops and rewinds.
  void stop();

  bool isPlaying() const { return playing_; }
  bool isPrepared() const { return prepared_; }
  // Seconds into the pass.
  double time() const { return time_; }
  void setTime(double seconds);
  // Picture size of the clip, pixels; content sets it with the clip.
  int width() const { return width_; }
  int height() const { return height_; }
  void setPictureSize(int width, int height);
  // Index of the frame shown.
  std::int64_t frame() const;
  // Frames in one pass.
  std::int64_t frameCount() const;
  // The clip's picture for the frame shown; null when nothing is prepared.
  const std::shared_ptr<Texture>* picture() const;

private:
  // Runs every end-of-pass callback once.
  void reachLoopPoint();
  // Tells the target texture when the frame shown changed.
  void showFrame();

  std::shared_ptr<const VideoClip> clip_;  // the clip prepared, null when none
  std::string missingName_;        // the clip name last reported missing, so it is said once
  int width_ = 0;                  // picture width, pixels
  int height_ = 0;                 // picture height, pixels
  bool prepared_ = false;          // the clip is ready to show
  bool playing_ = false;           // the clock runs
  double time_ = 0.0;              // seconds into the pass
  std::int64_t startFrame_ = -1;   // frame of the latest play(); no advance in it
  std::int64_t shownFrame_ = -1;   // video frame last handed to the target texture
};

}  // namespace engine
