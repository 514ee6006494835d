#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {
class AudioSource;
struct AudioClip;
}  // namespace engine

// The game's one audio controller: a music source and an effects source, the effect clips,
// and the operations every other part of the game plays sounds through. It survives scene
// changes; copies in later scenes set their volumes once and remove themselves.
class SoundManager : public engine::Behaviour {
public:
  static inline engine::Ref<SoundManager> instance;  // the live sound controller

  engine::Ref<engine::AudioSource> musicSource;           // plays the music
  engine::Ref<engine::AudioSource> soundSource;           // plays every effect
  std::shared_ptr<engine::AudioClip> buttonTap;           // button press
  std::shared_ptr<engine::AudioClip> levelCompleteClip;   // level completed
  std::shared_ptr<engine::AudioClip> levelFailedClip;     // level failed
  std::shared_ptr<engine::AudioClip> CutScneSound;        // cut-scene effect
  std::shared_ptr<engine::AudioClip> trimmer;             // trimmer running, looped by the trimmer
  std::shared_ptr<engine::AudioClip> ChimeSound;          // purchase chime
  std::vector<std::shared_ptr<engine::AudioClip>> hurtClips;  // the customer's pain sounds

  // Publishes the first controller and keeps it across scenes; applies the stored volumes.
  void start() override;

  // Effects volume, 0 (off) or 1 (on) from the sound switch; stored, not saved.
  void SetSoundVolume(float volume);
  // Music volume, 0 (off) or 1 (on) from the music switch; stored, not saved.
  void SetMusicVolume(float volume);
  // The button press effect.
  void ButtonTap();
  // The level completed fanfare.
  void LevelComplete();
  // The level failed effect.
  void LevelFailed();
  // The cut-scene burst effect.
  void CutScenSoundPlay();
  // The decor purchase chime.
  void PlayChimeSound();
  // One of the customer's pain sounds, picked at random.
  void HurtClip();
  // Starts the trimmer's buzz as the effects source's own clip.
  void TrimmerSound();
  // Stops the effects source's own clip (the trimmer); one-shots ring on.
  void StopSound();

private:
  // Mixes `clip` once on the effects source, at its volume.
  void playOnce(const std::shared_ptr<engine::AudioClip>& clip, const char* operation);
};
