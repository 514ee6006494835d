/*
 * Checks the sound controller against hand-built scenes: stored volumes, looping and one-shot
 * effects, the single instance, random pain sounds and missing parts. makeController() wires a
 * controller to two child sources and silent clips, and the tests then call it directly and read
 * the sources, the preferences and the log. Play serials and positions tell a sound that carried
 * on from one that was started again. Preferences and the random stream are shared by the whole
 * process, so tests set the values they depend on before the step that reads them.
 */
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "core/PrefKeys.h"
#include "frontend/SoundManager.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/GameObject.h"

using engine::AudioSource;
using engine::GameObject;

namespace {

// A silent clip of `seconds`, named so tests can tell clips apart.
std::shared_ptr<engine::AudioClip> clipOf(const std::string& name, double seconds) {
  auto c = std::make_shared<engine::AudioClip>();
  c->name = name;
  // At 1000 samples a second the sample count is the length in milliseconds: a 0.1 second tap gets
  // 100 samples.
  c->frequency = 1000;
  c->samples.assign(std::size_t(seconds * 1000), 0.0f);
  return c;
}

// Makes a sound controller as a scene holds one: music and effects sources and every clip.
SoundManager* makeController(const std::string& name, float startVolume = 1.0f) {
  // Both sources sit on children of this object, so they go when the controller's object is
  // destroyed.
  GameObject* root = GameObject::create(name);
  auto* sound = root->addComponent<SoundManager>();
  auto* music = GameObject::create("Music", root)->addComponent<AudioSource>();
  // The clip is far longer than the time the tests run, so the playing position never wraps round
  // and can be compared with elapsed time.
  music->clip = clipOf("music", 30.0);
  music->loop = true;
  music->playOnAwake = true;
  music->volume = startVolume;
  sound->musicSource = music;
  sound->soundSource = GameObject::create("Effects", root)->addComponent<AudioSource>();
  sound->soundSource->volume = startVolume;
  sound->buttonTap = clipOf("tap", 0.1);
  sound->levelCompleteClip = clipOf("complete", 1.5);
  sound->levelFailedClip = clipOf("failed", 1.5);
  sound->CutScneSound = clipOf("cut", 1.0);
  sound->trimmer = clipOf("trimmer", 0.5);
  sound->ChimeSound = clipOf("chime", 1.2);
  sound->hurtClips = {clipOf("hurt1", 0.4), clipOf("hurt2", 0.4), clipOf("hurt3", 0.4)};
  return sound;
}

}  // namespace

class SoundManagerTest : public FrontendTest {
protected:
  // Opens a scene with one controller and runs its first frame.
  SoundManager& openWithController() {
    // The pointer is filled in while the scene is built, and the step that follows lets the
    // controller start and apply its volumes.
    open("Salon", [this] { controller = makeController("SoundManager"); });
    step();
    return *controller;
  }
  SoundManager* controller = nullptr;  // the scene's controller
};

TEST_F(SoundManagerTest, StartAppliesTheStoredVolumesWithFullVolumeWhenNoneIsStored) {
  struct Case {
    const char* stored;  // which keys are stored as 0
    float sound;         // effects volume after start
    float music;         // music volume after start
  };
  // The "sound" case stores one key only, so it shows that each volume falls back to 1 on its own.
  for (const Case& c : {Case{"", 1.0f, 1.0f}, Case{"sound", 0.0f, 1.0f}, Case{"both", 0.0f, 0.0f}}) {
    engine::Prefs::instance().resetForTests();
    const std::string stored = c.stored;
    if (!stored.empty()) engine::Prefs::instance().setFloat(PrefKeys::SoundVolume, 0.0f);
    if (stored == "both") engine::Prefs::instance().setFloat(PrefKeys::MusicVolume, 0.0f);
    // A start volume of 0.5 is none of the expected results, so a source still at 0.5 means the
    // start never set it.
    open("Salon" + stored, [this] { controller = makeController("SoundManager", 0.5f); });
    step();
    EXPECT_EQ(controller->soundSource->volume, c.sound) << stored;
    EXPECT_EQ(controller->musicSource->volume, c.music) << stored;
    EXPECT_EQ(SoundManager::instance.get(), controller);
    // Without this the next pass would build a second controller beside a living one. That copy
    // would remove itself and leave `controller` dangling.
    engine.clearAll();
  }
}

TEST_F(SoundManagerTest, OneShotsMixOverTheTrimmerWithoutRestartingOrCountingAsPlaying) {
  SoundManager& sound = openWithController();
  AudioSource& effects = *sound.soundSource;
  sound.TrimmerSound();
  step(6);
  // The serial goes up when the source starts its main clip, so an equal serial later means the
  // trimmer was never restarted.
  const auto serial = effects.playSerial();
  const double position = effects.time();

  sound.ButtonTap();
  sound.HurtClip();
  sound.LevelComplete();
  step(3);
  EXPECT_TRUE(effects.isPlaying());
  EXPECT_EQ(effects.clip->name, "trimmer");
  EXPECT_EQ(effects.playSerial(), serial) << "a one-shot restarted the trimmer";
  EXPECT_GT(effects.time(), position);
  // One entry for each of the tap, the pain sound and the level-complete sound. The trimmer is the
  // source's own clip and is not in this list.
  EXPECT_EQ(effects.oneShots().size(), 3u);

  // Released: the buzz stops at once, one-shots ring on and never count as playing, so the
  // trimmer's next working step starts it again.
  sound.StopSound();
  sound.ButtonTap();
  EXPECT_FALSE(effects.isPlaying());
  // The three earlier one-shots are still listed after StopSound(), and the new tap makes four.
  EXPECT_EQ(effects.oneShots().size(), 4u);
  sound.TrimmerSound();
  EXPECT_TRUE(effects.isPlaying());
  EXPECT_GT(effects.playSerial(), serial);
}

TEST_F(SoundManagerTest, ASecondControllerSetsItsVolumesOnceAndGoesWithoutBecomingTheInstance) {
  SoundManager& first = openWithController();
  // The zeros are stored after the first controller has started at full volume, so the two can be
  // told apart: the copy reads 0 while the first stays at 1.
  engine::Prefs::instance().setFloat(PrefKeys::SoundVolume, 0.0f);
  engine::Prefs::instance().setFloat(PrefKeys::MusicVolume, 0.0f);

  SoundManager* second = nullptr;
  open("Menu", [&] { second = makeController("SoundManager copy", 0.5f); });
  // These references turn false once their object is destroyed, so they can be tested after the
  // step, when the raw `second` pointer may no longer be used.
  const engine::Ref<SoundManager> copy = second;
  const engine::Ref<AudioSource> copyEffects = second->soundSource;
  const engine::Ref<AudioSource> copyMusic = second->musicSource;
  // Looks at the copy's sources late in its first frame, after its start, before it goes.
  struct Spy : engine::Behaviour {
    std::function<void()> look;  // what to read
    void lateUpdate() override { look(); }
  };
  // The -1 stands for "never read": if the copy went before the spy looked, the checks for 0 would
  // fail.
  float effectsSeen = -1.0f, musicSeen = -1.0f;
  GameObject::create("spy")->addComponent<Spy>()->look = [&] {
    if (copyEffects) effectsSeen = copyEffects->volume;
    if (copyMusic) musicSeen = copyMusic->volume;
  };
  step();

  EXPECT_EQ(effectsSeen, 0.0f);
  EXPECT_EQ(musicSeen, 0.0f);
  EXPECT_FALSE(copy) << "the copy should be gone at the end of its first frame";
  EXPECT_FALSE(copyEffects);
  EXPECT_EQ(SoundManager::instance.get(), &first);
  // The survivor keeps what it had: the stored values are applied only at start.
  EXPECT_EQ(first.soundSource->volume, 1.0f);
  EXPECT_EQ(first.musicSource->volume, 1.0f);
  EXPECT_EQ(activeScene(), "Menu");
}

TEST_F(SoundManagerTest, SwitchingMusicOffAndOnChangesOnlyTheVolumeAndStoresItUnsaved) {
  SoundManager& sound = openWithController();
  AudioSource& music = *sound.musicSource;
  runFor(2.0);
  const auto serial = music.playSerial();
  // Counted before the first change, because both calls below write the same key. Two writes still
  // make one pending entry, hence the +1.
  const std::size_t pendingBefore = engine::Prefs::instance().pendingCount();

  sound.SetMusicVolume(0.0f);
  EXPECT_EQ(music.volume, 0.0f);
  EXPECT_EQ(engine::Prefs::instance().getFloat(PrefKeys::MusicVolume, 1.0f), 0.0f);
  runFor(1.0);
  sound.SetMusicVolume(1.0f);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(music.playSerial(), serial);
  // The 2 seconds before the switch and the 1 second at zero volume add up to 3, so the music kept
  // running while silent.
  EXPECT_NEAR(music.time(), 3.0, 0.05);
  EXPECT_EQ(engine::Prefs::instance().pendingCount(), pendingBefore + 1) << "the volume should wait for a later save";

  // Sound off: the next tap is silent; on again: heard.
  sound.SetSoundVolume(0.0f);
  sound.ButtonTap();
  EXPECT_EQ(sound.soundSource->effectiveVolume(), 0.0f);
  EXPECT_EQ(engine::Prefs::instance().getFloat(PrefKeys::SoundVolume, 1.0f), 0.0f);
  sound.SetSoundVolume(1.0f);
  sound.ButtonTap();
  EXPECT_EQ(sound.soundSource->effectiveVolume(), 1.0f);
}

TEST_F(SoundManagerTest, PainSoundsComeFromTheSeededStreamAndEachIsHeard) {
  SoundManager& sound = openWithController();
  // Picks the pain sounds 60 times from `seed` and tallies them in order.
  const auto picks = [&](std::uint64_t seed) {
    engine::Random::seed(seed);
    // One-shots from earlier picks are still listed because no frame runs in between. The second
    // call starts reading at entry 60, not at 0.
    const std::size_t before = sound.soundSource->oneShots().size();
    for (int i = 0; i < 60; ++i) sound.HurtClip();
    std::vector<std::string> names;
    for (std::size_t i = before; i < sound.soundSource->oneShots().size(); ++i)
      names.push_back(sound.soundSource->oneShots()[i].clip->name);
    return names;
  };
  const std::vector<std::string> first = picks(42);
  std::map<std::string, int> tally;
  for (const std::string& n : first) ++tally[n];
  // All three clips must turn up within the 60 picks, and the same seed must then give the same
  // order again.
  EXPECT_EQ(tally.size(), 3u);
  EXPECT_EQ(picks(42), first);
}

TEST_F(SoundManagerTest, MissingClipsAndSourcesAreLoggedNotFatal) {
  SoundManager& sound = openWithController();
  // Marks the place in the log, so the counts below cover only lines written from here on.
  const std::size_t since = engine::Log::nextSerial();
  sound.hurtClips.clear();
  sound.HurtClip();
  sound.ChimeSound.reset();
  sound.PlayChimeSound();
  // Only the controller's reference is dropped. Every later call has to cope without an effects
  // source.
  sound.soundSource.reset();
  sound.ButtonTap();
  sound.TrimmerSound();
  sound.StopSound();
  sound.SetSoundVolume(0.0f);
  EXPECT_EQ(logCount("SoundManager.HurtClip: no pain sounds", since), 1);
  EXPECT_EQ(logCount("SoundManager.PlayChimeSound: no clip", since), 1);
  EXPECT_EQ(logCount("SoundManager.ButtonTap: no effects source", since), 1);
  EXPECT_EQ(logCount("SoundManager.TrimmerSound: no effects source", since), 1);
  // The volume is stored even with no source to apply it to, so the player's choice is kept.
  EXPECT_EQ(engine::Prefs::instance().getFloat(PrefKeys::SoundVolume, 1.0f), 0.0f);
}
