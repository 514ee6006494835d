#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/Limiter.h"
#include "platform/engine/Object.h"

struct Mix_Chunk;
namespace engine {
class AudioSource;
struct AudioClip;
}  // namespace engine

// Plays the scene's audio sources through SDL2_mixer: each source's own clip on a channel of
// its own, with its volume, pause and loop (the music loops this way); each one-shot once, on
// a free channel. Without a sound device the game plays on silently.
class AudioMixer {
public:
  AudioMixer() = default;
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Opens the sound device; false, with `error`, when there is none (the game goes on silent).
  bool open(std::string& error);
  // Brings the mixer in line with this frame's enabled sources.
  void update(const std::vector<engine::AudioSource*>& sources);

private:
  static constexpr int kSourceChannels = 24;  // channels kept for sources' own clips
  static constexpr int kOneShotChannels = 24; // channels one-shots share

  // What the mixer knows of one source.
  struct SourceState {
    engine::Ref<engine::AudioSource> source;    // the scene's source
    int channel = -1;                           // its own channel
    std::uint64_t playSerial = 0;               // play() last handed to the mixer
    std::uint64_t lastOneShot = 0;              // newest one-shot handed to the mixer
    bool paused = false;                        // the channel is held
    bool seen = false;                          // among this frame's sources
  };
  // The mixer's copy of a clip, converted to the device's format once.
  struct Chunk {
    std::weak_ptr<engine::AudioClip> clip;  // the scene's clip
    Mix_Chunk* chunk = nullptr;             // converted samples
    std::vector<std::uint8_t> bytes;        // the samples the chunk points at
  };

  // What the mixer knows of `source`, with a channel of its own when one is free.
  SourceState& stateOf(engine::AudioSource& source);
  // The mixer's copy of `clip`, converted on first use; null for a clip it cannot play.
  Mix_Chunk* chunkOf(const std::shared_ptr<engine::AudioClip>& clip);
  // A source's volume as the mixer's channel volume, with the limiter's headroom.
  int mixVolume(float volume) const;
  // Lets go of a converted clip.
  void freeChunk(Chunk& chunk);

  bool open_ = false;                                  // the device is open
  std::unique_ptr<Limiter> limiter_;                   // last stage of the mix; none on a device not 16-bit
  int frequency_ = 44100;                              // device samples a second
  std::uint16_t format_ = 0;                           // device sample format
  int channels_ = 2;                                   // device channels
  std::vector<SourceState> states_;                    // sources heard so far
  std::vector<bool> channelTaken_ = std::vector<bool>(kSourceChannels, false);  // source channels in use
  std::unordered_map<const void*, Chunk> chunks_;      // converted clips by clip
};
