#pragma once
#include <memory>
#include <vector>

namespace engine {
struct AudioClip;
}

// The game's sounds, synthesised as mono PCM: the same samples on every machine, shared from
// first use on. A clip knows its length at once; its samples are made the first time they are
// asked for, when the sound is first played. Nothing here touches the game's random stream.
namespace assets {

inline constexpr int kSoundRate = 22050;  // samples a second of every sound made here

// A short soft click for every button press.
std::shared_ptr<engine::AudioClip> buttonTapSound();
// A rising fanfare when a level is completed.
std::shared_ptr<engine::AudioClip> levelCompleteSound();
// A falling "wah wah" when a level is failed.
std::shared_ptr<engine::AudioClip> levelFailedSound();
// A sparkling whoosh under the cut-scene's particle burst.
std::shared_ptr<engine::AudioClip> cutSceneSound();
// The trimmer's buzz, half a second that loops without a seam.
std::shared_ptr<engine::AudioClip> trimmerSound();
// A bell chime for a decor purchase.
std::shared_ptr<engine::AudioClip> chimeSound();
// The customer's pain sounds: four short different cries.
std::vector<std::shared_ptr<engine::AudioClip>> hurtSounds();
// The salon's background music: a 24-second loop without a seam.
std::shared_ptr<engine::AudioClip> musicLoop();

}  // namespace assets
