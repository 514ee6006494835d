#include "desktop/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"

AudioMixer::~AudioMixer() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_SetPostMix(nullptr, nullptr);
  for (auto& [key, chunk] : chunks_) freeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no sound: ") + SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("no sound device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_QuerySpec(&frequency_, &format_, &channels_);
  // The channels sum with headroom and the limiter brings the mix back up without clipping.
  if (format_ == AUDIO_S16SYS) {
    limiter_ = std::make_unique<Limiter>(frequency_, channels_);
    Mix_SetPostMix(
        [](void* limiter, Uint8* stream, int bytes) {
          static_cast<Limiter*>(limiter)->process(reinterpret_cast<std::int16_t*>(stream),
                                                  std::size_t(bytes) / sizeof(std::int16_t));
        },
        limiter_.get());
  }
  Mix_AllocateChannels(kSourceChannels + kOneShotChannels);
  // The first channels belong to sources; one-shots take any free one after them.
  Mix_ReserveChannels(kSourceChannels);
  open_ = true;
  return true;
}

void AudioMixer::update(const std::vector<engine::AudioSource*>& sources) {
  if (!open_) return;
  for (SourceState& s : states_) s.seen = false;
  for (engine::AudioSource* source : sources) {
    SourceState& s = stateOf(*source);
    s.seen = true;
    const int volume = mixVolume(source->effectiveVolume());

    // The own clip: a new play starts it over; a stop halts it; pause holds it.
    if (s.channel >= 0) {
      if (source->isPlaying() || source->isPaused()) {
        if (source->playSerial() != s.playSerial) {
          s.playSerial = source->playSerial();
          if (Mix_Chunk* chunk = chunkOf(source->clip)) Mix_PlayChannel(s.channel, chunk, source->loop ? -1 : 0);
          s.paused = false;
        }
        if (source->isPaused() != s.paused) {
          s.paused = source->isPaused();
          if (s.paused) Mix_Pause(s.channel);
          else Mix_Resume(s.channel);
        }
      } else if (Mix_Playing(s.channel)) {
        Mix_HaltChannel(s.channel);
        s.paused = false;
      }
      Mix_Volume(s.channel, volume);
    }

    // One-shots, each handed over once.
    for (const engine::AudioSource::OneShot& shot : source->oneShots()) {
      if (shot.serial <= s.lastOneShot) continue;
      s.lastOneShot = shot.serial;
      Mix_Chunk* chunk = chunkOf(shot.clip);
      if (!chunk) continue;
      const int channel = Mix_PlayChannel(-1, chunk, 0);
      if (channel >= 0) Mix_Volume(channel, mixVolume(source->effectiveVolume() * shot.volumeScale));
    }
  }
  // Sources that left the scene or were switched off fall silent and free their channel.
  for (SourceState& s : states_) {
    if (s.seen && s.source) continue;
    if (s.channel >= 0) {
      Mix_HaltChannel(s.channel);
      channelTaken_[std::size_t(s.channel)] = false;
    }
    s.channel = -1;
  }
  std::erase_if(states_, [](const SourceState& s) { return !s.seen || !s.source; });
  // Clips nobody holds any more are let go once nothing plays them.
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    if (!it->second.clip.expired()) {
      ++it;
      continue;
    }
    bool playing = false;
    for (int c = 0; c < kSourceChannels + kOneShotChannels && !playing; ++c)
      playing = Mix_Playing(c) && Mix_GetChunk(c) == it->second.chunk;
    if (!playing) {
      freeChunk(it->second);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

int AudioMixer::mixVolume(float volume) const {
  const float headroom = limiter_ ? Limiter::kHeadroom : 1.0f;
  return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * headroom * MIX_MAX_VOLUME));
}

// The reference points into states_ and holds only until the next call, which may grow the vector.
AudioMixer::SourceState& AudioMixer::stateOf(engine::AudioSource& source) {
  for (SourceState& s : states_)
    if (s.source.get() == &source) return s;
  SourceState s;
  s.source = &source;
  // A source heard for the first time keeps a sound already playing from its start.
  s.playSerial = 0;
  // With every source channel taken, the channel stays -1 for as long as this state lives: the
  // source's own clip is silent, but its one-shots still sound.
  for (int c = 0; c < kSourceChannels; ++c)
    if (!channelTaken_[std::size_t(c)]) {
      channelTaken_[std::size_t(c)] = true;
      s.channel = c;
      break;
    }
  // One-shots that sounded before the mixer heard of the source are not replayed.
  for (const engine::AudioSource::OneShot& shot : source.oneShots()) s.lastOneShot = std::max(s.lastOneShot, shot.serial);
  states_.push_back(s);
  return states_.back();
}

Mix_Chunk* AudioMixer::chunkOf(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!clip || clip->sampleCount() == 0 || clip->frequency <= 0 || clip->channels < 1 || clip->channels > 2) return nullptr;
  auto it = chunks_.find(clip.get());
  // The key is a bare address, which a new clip may inherit from a dead one; the expired pointer
  // exposes the stale entry.
  if (it != chunks_.end() && it->second.clip.expired()) {
    freeChunk(it->second);
    chunks_.erase(it);
    it = chunks_.end();
  }
  if (it != chunks_.end()) return it->second.chunk;

  Chunk made;
  made.clip = clip;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, Uint8(clip->channels), clip->frequency, format_, Uint8(channels_),
                        frequency_) < 0)
    return nullptr;
  // A lazily made sound is synthesised here, the first time it is played.
  const std::vector<float>& samples = clip->data();
  const std::size_t bytes = samples.size() * sizeof(float);
  // SDL converts in place, so the buffer needs room for the largest intermediate stage, len_mult
  // times the input.
  made.bytes.resize(bytes * std::size_t(cvt.len_mult));
  std::vector<float> clamped(samples.size());
  std::transform(samples.begin(), samples.end(), clamped.begin(),
                 [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; });
  std::memcpy(made.bytes.data(), clamped.data(), bytes);
  cvt.buf = made.bytes.data();
  cvt.len = int(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
  // len_cvt is filled in by the conversion, so without one the input length stands.
  const std::size_t converted = cvt.needed ? std::size_t(cvt.len_cvt) : bytes;
  made.bytes.resize(converted);
  // The chunk borrows these bytes without copying. Moving the entry into the map keeps the
  // vector's heap buffer, so the pointer stays valid; resizing the bytes later could break it.
  made.chunk = Mix_QuickLoad_RAW(made.bytes.data(), Uint32(made.bytes.size()));
  if (!made.chunk) return nullptr;
  return chunks_.emplace(clip.get(), std::move(made)).first->second.chunk;
}

void AudioMixer::freeChunk(Chunk& chunk) {
  if (chunk.chunk) Mix_FreeChunk(chunk.chunk);
  chunk.chunk = nullptr;
}
