#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

struct AudioClip;

// A speaker in the scene: its own clip (music, the trimmer's buzz) that plays, pauses and
// stops, plus one-shots mixed on top (taps, chimes). Audio runs in real time, so it goes on
// while the game is paused by a time scale of 0. The desktop front end reads the serials to
// tell a restart from a continued play and hands each sound to the mixer once.
class AudioSource : public Behaviour {
public:
  // A clip mixed on top of the source's own clip until it ends.
  struct OneShot {
    std::shared_ptr<AudioClip> clip;  // the sound
    std::uint64_t serial = 0;         // unique within this source, later plays higher
    float volumeScale = 1.0f;         // multiplies the source's current volume
    double time = 0.0;                // seconds heard so far
    std::int64_t startFrame = -1;     // frame it began in; it is not advanced in that frame
  };

  std::shared_ptr<AudioClip> clip;  // the source's own clip
  float volume = 1.0f;              // 0..1, applied to the clip and to every one-shot
  bool loop = false;                // the own clip starts over at its end
  bool mute = false;                // silent, but time runs on
  bool playOnAwake = false;         // the own clip plays whenever the source is enabled

  AudioSource();

  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

  // Starts the own clip from its beginning, also when it was playing or paused.
  void play();
  // Stops the own clip and rewinds it; one-shots play on.
  void stop();
  // Holds the own clip where it is; unPause carries on from there.
  void pause();
  void unPause();
  // Mixes `sound` on top; it never starts, stops or restarts the own clip.
  void playOneShot(std::shared_ptr<AudioClip> sound, float volumeScale = 1.0f);

  // The own clip is playing (not paused, not stopped); one-shots never count.
  bool isPlaying() const;
  bool isPaused() const { return playing_ && paused_; }
  // Position in the own clip, seconds.
  double time() const { return time_; }
  void setTime(double seconds);
  // Serial of the latest play(); 0 before the first.
  std::uint64_t playSerial() const { return playSerial_; }
  // One-shots still sounding, oldest first.
  const std::vector<OneShot>& oneShots() const { return oneShots_; }
  // Loudness the mixer applies: the clamped volume, or 0 when muted.
  float effectiveVolume() const;

private:
  // Moves the own clip on by `seconds` of real time, stopping or wrapping at its end.
  void advanceOwnClip(double seconds, std::int64_t frame);

  std::shared_ptr<AudioClip> playingClip_;  // clip that play() started; a new `clip` stops it
  bool playing_ = false;                    // the own clip was started and has not ended
  bool paused_ = false;                     // held by pause()
  double time_ = 0.0;                       // seconds into the own clip
  std::int64_t startFrame_ = -1;            // frame of the latest play(); no advance in it
  std::uint64_t playSerial_ = 0;            // serial of the latest play()
  std::uint64_t nextSerial_ = 1;            // next serial handed out, to plays and one-shots
  std::vector<OneShot> oneShots_;           // sounding one-shots, capacity kept between plays
};

}  // namespace engine
