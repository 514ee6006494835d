/*
 * Plays the effects and keeps two volumes in the preferences. The single-shot effects go through
 * playOnce, which lays a clip over whatever the effects source is already playing; TrimmerSound
 * instead makes its clip the source's own, which is what lets StopSound end it. start publishes
 * the first controller and applies the stored volumes to its sources. In playOnce a source or clip
 * that is not set leads to a logged error and no sound.
 */
#include "frontend/SoundManager.h"

#include <string>

#include "core/PrefKeys.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Reflection.h"

void SoundManager::start() {
  // The first controller to start is published and kept across scene loads. A later one destroys
  // its own object, and the comparison with this spares the published controller should start run
  // on it again.
  if (!instance) {
    instance = this;
    engine::GameObject::dontDestroyOnLoad(&gameObject());
  } else if (instance.get() != this) {
    engine::GameObject::destroy(&gameObject());
  }
  // A copy sets its own sources too before it goes.
  const engine::Prefs& prefs = engine::Prefs::instance();
  // The second argument stands in when no volume has been stored yet.
  if (soundSource) soundSource->volume = prefs.getFloat(PrefKeys::SoundVolume, PrefKeys::kDefaultVolume);
  if (musicSource) musicSource->volume = prefs.getFloat(PrefKeys::MusicVolume, PrefKeys::kDefaultVolume);
}

void SoundManager::SetSoundVolume(float volume) {
  if (soundSource) soundSource->volume = volume;
  // Stored even when there is no source, so the next start can still read the choice.
  engine::Prefs::instance().setFloat(PrefKeys::SoundVolume, volume);
}

void SoundManager::SetMusicVolume(float volume) {
  if (musicSource) musicSource->volume = volume;
  engine::Prefs::instance().setFloat(PrefKeys::MusicVolume, volume);
}

void SoundManager::ButtonTap() { playOnce(buttonTap, "ButtonTap"); }

void SoundManager::LevelComplete() { playOnce(levelCompleteClip, "LevelComplete"); }

void SoundManager::LevelFailed() { playOnce(levelFailedClip, "LevelFailed"); }

void SoundManager::CutScenSoundPlay() { playOnce(CutScneSound, "CutScenSoundPlay"); }

void SoundManager::PlayChimeSound() { playOnce(ChimeSound, "PlayChimeSound"); }

void SoundManager::HurtClip() {
  if (hurtClips.empty()) {
    engine::Log::error("SoundManager.HurtClip: no pain sounds set");
    return;
  }
  // The size is passed as the upper bound, which relies on range leaving that bound out: with
  // three clips the valid indexes are 0 to 2.
  const int pick = engine::Random::range(0, int(hurtClips.size()));
  playOnce(hurtClips[std::size_t(pick)], "HurtClip");
}

void SoundManager::TrimmerSound() {
  if (!soundSource) {
    engine::Log::error("SoundManager.TrimmerSound: no effects source");
    return;
  }
  // The clip has to be in place before play, because play starts whatever clip the source holds.
  soundSource->clip = trimmer;
  soundSource->play();
}

void SoundManager::StopSound() {
  if (soundSource) soundSource->stop();
}

void SoundManager::playOnce(const std::shared_ptr<engine::AudioClip>& clip, const char* operation) {
  // The source is tested first, so with both missing only the source is reported. The operation
  // names the caller in the line, as in "SoundManager.ButtonTap: no effects source".
  if (!soundSource) {
    engine::Log::error(std::string("SoundManager.") + operation + ": no effects source");
    return;
  }
  if (!clip) {
    engine::Log::error(std::string("SoundManager.") + operation + ": no clip set");
    return;
  }
  soundSource->playOneShot(clip);
}

static const bool registered = engine::reflect::type<SoundManager>("SoundManager")
                                   .instance([] { return SoundManager::instance.get(); })
                                   .field("musicSource", &SoundManager::musicSource)
                                   .field("soundSource", &SoundManager::soundSource)
                                   .field("buttonTap", &SoundManager::buttonTap)
                                   .field("levelCompleteClip", &SoundManager::levelCompleteClip)
                                   .field("levelFailedClip", &SoundManager::levelFailedClip)
                                   .field("CutScneSound", &SoundManager::CutScneSound)
                                   .field("trimmer", &SoundManager::trimmer)
                                   .field("ChimeSound", &SoundManager::ChimeSound)
                                   .field("hurtClips", &SoundManager::hurtClips)
                                   .op("SetSoundVolume", &SoundManager::SetSoundVolume)
                                   .op("SetMusicVolume", &SoundManager::SetMusicVolume)
                                   .op("ButtonTap", &SoundManager::ButtonTap)
                                   .op("LevelComplete", &SoundManager::LevelComplete)
                                   .op("LevelFailed", &SoundManager::LevelFailed)
                                   .op("CutScenSoundPlay", &SoundManager::CutScenSoundPlay)
                                   .op("PlayChimeSound", &SoundManager::PlayChimeSound)
                                   .op("HurtClip", &SoundManager::HurtClip)
                                   .op("TrimmerSound", &SoundManager::TrimmerSound)
                                   .op("StopSound", &SoundManager::StopSound)
                                   .done();
