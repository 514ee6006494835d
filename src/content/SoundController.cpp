/*
 * Assembles the sound hierarchy: a root carrying the SoundManager and two child objects with an
 * AudioSource each, then hands the manager its sources and clips. Music plays by itself from the
 * moment its source wakes, while the effect clips sit on the manager.
 */
#include "content/SoundController.h"

#include "content/assets/Sounds.h"
#include "frontend/SoundManager.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/GameObject.h"

namespace content {

using engine::GameObject;

// The sound controller with its music and effects sources and every clip.
void buildSoundController() {
  GameObject* root = GameObject::create("SoundManager");
  auto* sound = root->addComponent<SoundManager>();
  auto* music = GameObject::create("Music", root)->addComponent<engine::AudioSource>();
  music->clip = assets::musicLoop();
  music->loop = true;
  music->playOnAwake = true;
  sound->musicSource = music;
  // Gets neither a clip nor looping here, unlike the music source.
  sound->soundSource = GameObject::create("Effects", root)->addComponent<engine::AudioSource>();
  sound->buttonTap = assets::buttonTapSound();
  sound->levelCompleteClip = assets::levelCompleteSound();
  sound->levelFailedClip = assets::levelFailedSound();
  sound->CutScneSound = assets::cutSceneSound();
  sound->trimmer = assets::trimmerSound();
  sound->ChimeSound = assets::chimeSound();
  sound->hurtClips = assets::hurtSounds();
}


}  // namespace content
