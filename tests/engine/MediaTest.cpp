/*
 * Steps the audio, particle, animation and video components through quarter-second frames and
 * compares their clocks, counters and poses with values worked out by hand. Components are built
 * in code, started, moved on by quarters(), then read back. Audio runs on real time while the
 * others follow the engine's time scale, and one test sets them side by side to show it. The video
 * fixture registers its clips by name in a shared table and clears that table afterwards. The last
 * test drives the same components through text addresses, as scripts do.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Texture.h"
#include "platform/engine/VideoClip.h"
#include "platform/engine/VideoPlayer.h"

using engine::Animation;
using engine::Animator;
using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::ParticleSystem;
using engine::VideoPlayer;
using ::testing::ElementsAre;

namespace {

// A quarter is exact in binary, so sums of frames can be compared without rounding slack.
constexpr double kQuarter = 0.25;  // frame length that adds up exactly

// A silent mono clip of `seconds`.
std::shared_ptr<AudioClip> makeClip(const std::string& name, double seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->frequency = 100;
  // The length follows from the sample count: 0.5 s at 100 samples a second is 50 samples.
  clip->samples.assign(std::size_t(seconds * 100.0), 0.0f);
  return clip;
}

// The razor's opening: rises 2 units, turns a quarter about Y and doubles in size over 1 s.
Animation::Clip razorOpen(Animation::WrapMode wrap) {
  Animation::Clip c;
  c.name = "RazorAnimationOpen";
  c.wrapMode = wrap;
  // Values between two keys are blended evenly, so at 0.5 s the height is 1, the turn 45 degrees
  // and the scale 1.5.
  c.position = {{0.0f, glm::vec3(0, 0, 0)}, {1.0f, glm::vec3(0, 2, 0)}};
  c.rotation = {{0.0f, glm::vec3(0, 0, 0)}, {1.0f, glm::vec3(0, 90, 0)}};
  c.scale = {{0.0f, glm::vec3(1)}, {1.0f, glm::vec3(2)}};
  return c;
}

// A scripted argument: quoted text, or a number.
engine::reflect::Arg textArg(const std::string& text) {
  engine::reflect::Arg a;
  // Arg has room for both text and a number, so the kind has to say which one counts.
  a.kind = engine::reflect::Arg::Kind::Text;
  a.text = text;
  return a;
}
engine::reflect::Arg numberArg(double number) {
  engine::reflect::Arg a;
  a.kind = engine::reflect::Arg::Kind::Number;
  a.number = number;
  return a;
}

}  // namespace

class MediaTest : public EngineTest {
protected:
  // The clips the video tests name, four pictures each.
  MediaTest() {
    for (const char* name : {"tutorial", "TutorialVideoClip"})
      engine::VideoClip::add(name, [name] {
        // Capturing the bare pointer is enough, since it refers to a string literal that lives as
        // long as the program.
        auto clip = std::make_shared<engine::VideoClip>();
        clip->name = name;
        // The index becomes part of the name, as in "TutorialVideoClip2", so a test can tell which
        // picture is showing.
        for (int i = 0; i < 4; ++i) clip->pictures.push_back(std::make_shared<engine::Texture>(name + std::to_string(i), 2, 2));
        return clip;
      });
  }
  // The clip table is static and would otherwise keep these entries for later tests.
  ~MediaTest() override { engine::VideoClip::clear(); }
  void quarters(int n) { step(n, kQuarter); }
};

// ---- audio ----

TEST_F(MediaTest, OneShotsNeitherCountAsPlayingNorTouchTheOwnClip) {
  auto* effects = GameObject::create("effects")->addComponent<AudioSource>();
  const auto tap = makeClip("tap", 0.5);
  effects->playOneShot(tap);
  EXPECT_FALSE(effects->isPlaying()) << "a one-shot on an idle source is not the source playing";
  ASSERT_EQ(effects->oneShots().size(), 1u);

  effects->clip = makeClip("trimmer", 2.0);
  effects->loop = true;
  effects->play();
  const std::uint64_t trimmerSerial = effects->playSerial();
  // One-shots and the source's own plays draw from the same rising serial, so a later sound has
  // the larger number.
  EXPECT_GT(trimmerSerial, effects->oneShots()[0].serial);
  quarters(2);
  EXPECT_TRUE(effects->oneShots().empty()) << "the first tap ended after 0.5 s";

  effects->playOneShot(tap, 0.5f);
  effects->playOneShot(tap);
  quarters(1);
  EXPECT_TRUE(effects->isPlaying());
  EXPECT_EQ(effects->playSerial(), trimmerSerial) << "taps do not restart the trimmer";
  // Two quarters before the new taps and one after them; the taps did not move the clip's place.
  EXPECT_DOUBLE_EQ(effects->time(), 0.75);
  ASSERT_EQ(effects->oneShots().size(), 2u);
  EXPECT_LT(effects->oneShots()[0].serial, effects->oneShots()[1].serial);
  EXPECT_GT(effects->oneShots()[0].serial, trimmerSerial);
  EXPECT_FLOAT_EQ(effects->oneShots()[0].volumeScale, 0.5f);

  effects->stop();
  EXPECT_FALSE(effects->isPlaying());
  EXPECT_EQ(effects->oneShots().size(), 2u) << "stopping the own clip leaves the taps sounding";
  // The taps have sounded for 0.25 s already, so this quarter brings them to their 0.5 s end.
  quarters(1);
  EXPECT_TRUE(effects->oneShots().empty());
}

TEST_F(MediaTest, OwnClipStopsAtItsEndUnlessLooping) {
  struct Case {
    bool loop;
    bool playingAfter;
    double timeAfter;
  };
  // Five quarters are 1.25 s of a 1 s clip: a single play has stopped and gone back to 0, a loop
  // is 0.25 s into its second pass.
  for (const Case c : {Case{false, false, 0.0}, Case{true, true, 0.25}}) {
    SCOPED_TRACE(c.loop ? "looping" : "once");
    auto* music = GameObject::create("music")->addComponent<AudioSource>();
    music->clip = makeClip("theme", 1.0);
    music->loop = c.loop;
    music->play();
    const std::uint64_t serial = music->playSerial();
    quarters(3);
    EXPECT_TRUE(music->isPlaying());
    quarters(2);
    EXPECT_EQ(music->isPlaying(), c.playingAfter);
    EXPECT_DOUBLE_EQ(music->time(), c.timeAfter);
    EXPECT_EQ(music->playSerial(), serial) << "a loop's next pass is not a new play";
  }
}

TEST_F(MediaTest, PauseHoldsThePlaceAndPlayRestartsWithANewSerial) {
  auto* music = GameObject::create("music")->addComponent<AudioSource>();
  music->clip = makeClip("theme", 4.0);
  music->play();
  const std::uint64_t first = music->playSerial();
  quarters(2);
  music->pause();
  quarters(4);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(music->isPaused());
  // The four paused quarters add nothing: 0.5 s, not 1.5 s.
  EXPECT_DOUBLE_EQ(music->time(), 0.5);

  music->volume = 0.0f;  // the music switch: only the volume changes
  music->unPause();
  quarters(1);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_DOUBLE_EQ(music->time(), 0.75);
  // Resuming continues the same play, so the serial stays; the play() below starts a new one from
  // 0.
  EXPECT_EQ(music->playSerial(), first);
  EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.0f);

  music->play();
  EXPECT_GT(music->playSerial(), first);
  EXPECT_DOUBLE_EQ(music->time(), 0.0);

  music->clip = makeClip("other", 4.0);
  EXPECT_FALSE(music->isPlaying()) << "a new clip is not heard until played";
}

TEST_F(MediaTest, DisablingASourceSilencesItAndPlayOnAwakeReplaysOnEnable) {
  GameObject* go = GameObject::create("speaker");
  // Kept inactive while it is set up, so the clip and flags are in place when activation triggers
  // playOnAwake.
  go->setActive(false);
  auto* speaker = go->addComponent<AudioSource>();
  speaker->clip = makeClip("loop", 2.0);
  speaker->loop = true;
  speaker->playOnAwake = true;
  go->setActive(true);
  ASSERT_TRUE(speaker->isPlaying());
  const std::uint64_t first = speaker->playSerial();
  speaker->playOneShot(makeClip("tap", 1.0));
  quarters(1);

  go->setActive(false);
  EXPECT_FALSE(speaker->isPlaying());
  // Deactivating drops one-shots too, whereas stop() leaves them sounding. This one still had 0.75
  // s to go.
  EXPECT_TRUE(speaker->oneShots().empty());
  go->setActive(true);
  EXPECT_TRUE(speaker->isPlaying());
  EXPECT_GT(speaker->playSerial(), first);
}

// ---- time scale ----

TEST_F(MediaTest, AudioGoesOnAtTimeScaleZeroWhileGameTimeMediaStandStill) {
  GameObject* go = GameObject::create("stage");
  auto* audio = go->addComponent<AudioSource>();
  audio->clip = makeClip("music", 10.0);
  audio->play();
  audio->playOneShot(makeClip("tap", 1.0));
  auto* particles = go->addComponent<ParticleSystem>();
  particles->loop = true;
  particles->play();
  auto* animation = go->addComponent<Animation>();
  animation->addClip(razorOpen(Animation::WrapMode::Loop));
  animation->play("RazorAnimationOpen");
  auto* animator = go->addComponent<Animator>();
  animator->addState({"Idle", 4.0f, true});
  animator->addState({"Animate", 1.0f, false});
  animator->addTransition({"", "Animate", {Animator::Condition::Kind::Trigger, "Animate"}});
  auto* video = go->addComponent<VideoPlayer>();
  video->clipName = "tutorial";
  video->length = 10.0;
  video->play();
  quarters(2);

  // Copied by value, so these stay put as the reference for the comparison after the frozen
  // frames.
  const glm::vec3 particleAt = particles->particles()[0].position;
  const glm::vec3 objectAt = go->transform().localPosition();
  const double animatorAt = animator->stateTime();
  // The manual clock still advances in each step; only scaled game time stands still from here.
  engine.time().timeScale = 0.0f;
  // Set while frozen, so it has to wait, still set, until time runs again.
  animator->setTrigger("Animate");
  quarters(4);

  // 0.5 s before the freeze plus 1 s during it. The 1 s tap has ended in that time as well.
  EXPECT_DOUBLE_EQ(audio->time(), 1.5);
  EXPECT_TRUE(audio->oneShots().empty());
  EXPECT_DOUBLE_EQ(particles->time(), 0.5);
  EXPECT_EQ(particles->particles()[0].position, particleAt);
  EXPECT_DOUBLE_EQ(animation->time(), 0.5);
  EXPECT_EQ(go->transform().localPosition(), objectAt);
  EXPECT_EQ(animator->currentState(), "Idle") << "a frozen animator takes no transition";
  EXPECT_DOUBLE_EQ(animator->stateTime(), animatorAt);
  EXPECT_TRUE(animator->isTriggerSet("Animate"));
  EXPECT_DOUBLE_EQ(video->time(), 0.5);

  engine.time().timeScale = 1.0f;
  quarters(1);
  EXPECT_DOUBLE_EQ(particles->time(), 0.75);
  EXPECT_DOUBLE_EQ(animation->time(), 0.75);
  // The waiting trigger is taken in the first frame that has game time.
  EXPECT_EQ(animator->currentState(), "Animate");
  EXPECT_DOUBLE_EQ(video->time(), 0.75);
}

// ---- particles ----

TEST_F(MediaTest, ParticleSystemPlaysOnePassOrLoopsWithABurstEachPass) {
  struct Case {
    bool loop;
    bool playingAfter;
    int emittedAfter;
  };
  // One pass throws 5 particles. In 2.5 s the loop throws a burst at the start and at the
  // beginning of two more passes, 15 in all.
  for (const Case c : {Case{false, false, 5}, Case{true, true, 15}}) {
    SCOPED_TRACE(c.loop ? "looping" : "once");
    auto* hair = GameObject::create("hairParticle_1")->addComponent<ParticleSystem>();
    hair->emitCount = 5;
    hair->loop = c.loop;
    // Longer than the 2.5 s run, so no particle dies and the live count must equal the emitted
    // total.
    hair->startLifetime = 10.0f;
    hair->play();
    EXPECT_EQ(hair->emittedTotal(), 5);
    quarters(3);
    EXPECT_TRUE(hair->isPlaying());
    quarters(7);  // 2.5 s in all
    EXPECT_EQ(hair->isPlaying(), c.playingAfter);
    EXPECT_EQ(hair->emittedTotal(), c.emittedAfter);
    // Counts calls to play(), not passes, so looping leaves it at 1.
    EXPECT_EQ(hair->playCount(), 1);
    EXPECT_EQ(hair->particleCount(), std::size_t(c.emittedAfter)) << "particles outlive the pass that threw them";
  }
}

TEST_F(MediaTest, PlayingAgainThrowsAFreshBurst) {
  auto* hair = GameObject::create("hairParticle_1")->addComponent<ParticleSystem>();
  hair->emitCount = 4;
  hair->play();
  quarters(2);
  hair->play();
  EXPECT_EQ(hair->playCount(), 2);
  EXPECT_EQ(hair->emittedTotal(), 8);
  EXPECT_DOUBLE_EQ(hair->time(), 0.0);
  // 1.25 s after the first play but only 0.75 s after the second, so the system is still playing
  // only if the pass was restarted.
  quarters(3);
  EXPECT_TRUE(hair->isPlaying()) << "the second play restarted the pass";
}

TEST_F(MediaTest, ParticlesFlyBallisticallyDieOfAgeAndFitTheirPool) {
  GameObject* go = GameObject::create("confetti");
  go->transform().setPosition(glm::vec3(1, 2, 3));
  auto* confetti = go->addComponent<ParticleSystem>();
  confetti->spreadAngle = 0.0f;  // straight up
  confetti->startSpeed = 5.0f;
  confetti->gravity = 10.0f;
  confetti->startLifetime = 1.0f;
  confetti->emitCount = 3;
  confetti->play();
  ASSERT_EQ(confetti->particleCount(), 3u);
  EXPECT_EQ(confetti->particles()[0].position, glm::vec3(1, 2, 3));
  quarters(3);
  for (const ParticleSystem::Particle& p : confetti->particles()) {
    // 5 up minus 10 x 0.75 s of gravity is -2.5, so the particles are already falling.
    EXPECT_NEAR(p.velocity.y, 5.0f - 10.0f * 0.75f, 1e-4f);
    EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.position.z, 3.0f, 1e-4f);
    EXPECT_NEAR(p.life, 0.25f, 1e-5f);
  }
  // Completes the 1 s lifetime, and the particles leave the pool.
  quarters(1);
  EXPECT_EQ(confetti->particleCount(), 0u);

  confetti->maxParticles = 8;
  confetti->emit(20);
  EXPECT_EQ(confetti->particleCount(), 8u);
  // 20 are asked for, but the pool holds 8. The 12 that do not fit are not counted as emitted.
  EXPECT_EQ(confetti->emittedTotal(), 3 + 8);
}

TEST_F(MediaTest, ParticleBurstsFollowTheSeed) {
  // Three systems on one spot: two share a seed.
  std::vector<ParticleSystem*> systems;
  for (const std::uint32_t seed : {7u, 7u, 8u}) {
    auto* p = GameObject::create("burst")->addComponent<ParticleSystem>();
    p->seed = seed;
    p->play();
    systems.push_back(p);
  }
  quarters(2);
  const auto velocities = [](const ParticleSystem* p) {
    std::vector<glm::vec3> out;
    for (const auto& particle : p->particles()) out.push_back(particle.velocity);
    return out;
  };
  // The same seed gives the same velocities in the same order; the third system differs by its
  // seed alone.
  EXPECT_EQ(velocities(systems[0]), velocities(systems[1]));
  EXPECT_NE(velocities(systems[0]), velocities(systems[2]));
}

// ---- animator ----

class AnimatorTest : public MediaTest {
protected:
  // The mask finish: an idle loop, and "Animate" playing a 2 s finish that returns to idle.
  Animator* maskAnimator() {
    auto* a = GameObject::create("mask")->addComponent<Animator>();
    a->addState({"Idle", 1.0f, true});
    a->addState({"Animate", 2.0f, false});
    a->addTransition({"", "Animate", {Animator::Condition::Kind::Trigger, "Animate"}});
    // Needs no parameter: the last argument lets it pass once one whole run of the state is over.
    a->addTransition({"Animate", "Idle", {}, 1.0f});
    return a;
  }
};

TEST_F(AnimatorTest, TriggerIsConsumedByOneTransition) {
  Animator* mask = maskAnimator();
  EXPECT_EQ(mask->currentState(), "Idle");
  mask->setTrigger("Animate");
  mask->setTrigger("Animate");  // a trigger is a flag, not a count
  EXPECT_TRUE(mask->isTriggerSet("Animate"));
  quarters(1);
  EXPECT_EQ(mask->currentState(), "Animate");
  EXPECT_FALSE(mask->isTriggerSet("Animate"));
  quarters(4);
  EXPECT_EQ(mask->currentState(), "Animate") << "the consumed trigger does not restart the finish";
  // State time is counted in passes, not seconds: four quarters are 1 s of the 2 s finish, so 0.5.
  EXPECT_DOUBLE_EQ(mask->stateTime(), 0.5);
  quarters(4);
  EXPECT_EQ(mask->currentState(), "Idle") << "back to idle once the finish has played";

  // Without a transition waiting for it, a trigger stays until someone consumes it.
  mask->setTrigger("Unused");
  quarters(2);
  // Consuming reports whether the trigger was set and clears it, so the second call returns false.
  EXPECT_TRUE(mask->consumeTrigger("Unused"));
  EXPECT_FALSE(mask->consumeTrigger("Unused"));
}

TEST_F(AnimatorTest, BoolParametersPickTheCustomersIdleWithoutRestartingIt) {
  auto* customer = GameObject::create("Charcter")->addComponent<Animator>();
  for (const char* state : {"OnlySit", "SitWatch", "SitTalk"}) {
    customer->addState({state, 1.0f, true});
    // The bool shares its state's name, so setting one bool picks the state.
    customer->addTransition({"", state, {Animator::Condition::Kind::Bool, state, true}});
  }
  struct Case {
    bool onlySit, sitWatch, sitTalk;
    const char* state;
  };
  for (const Case c : {Case{false, true, false, "SitWatch"}, Case{false, false, true, "SitTalk"},
                       Case{true, false, false, "OnlySit"}}) {
    customer->setBool("OnlySit", c.onlySit);
    customer->setBool("SitWatch", c.sitWatch);
    customer->setBool("SitTalk", c.sitTalk);
    quarters(1);
    EXPECT_EQ(customer->currentState(), c.state);
    quarters(2);
    // Two quarters of a 1 s state. The bool is still true, but a state that is already current is
    // not entered again, which would put the time back to 0.
    EXPECT_DOUBLE_EQ(customer->stateTime(), 0.5) << c.state << " keeps playing while its bool stays true";
  }
  EXPECT_FALSE(customer->play("Dance"));
  EXPECT_EQ(customer->currentState(), "OnlySit");
}

TEST_F(AnimatorTest, ParametersKeepTheirKind) {
  auto* a = GameObject::create("a")->addComponent<Animator>();
  a->setFloat("Blend", 0.25f);
  a->setInteger("Step", 3);
  a->setBool("Sit", true);
  // "Sit" already exists as a bool, so the call changes neither its value nor its kind.
  a->setTrigger("Sit");  // wrong kind: refused
  EXPECT_FLOAT_EQ(a->getFloat("Blend"), 0.25f);
  EXPECT_EQ(a->getInteger("Step"), 3);
  EXPECT_TRUE(a->getBool("Sit"));
  EXPECT_FALSE(a->isTriggerSet("Sit"));
  // Reading a parameter that was not set gives false instead of failing.
  EXPECT_FALSE(a->getBool("Nobody"));
  EXPECT_EQ(a->currentState(), "") << "no table, no state";
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
  Animator* mask = maskAnimator();
  std::vector<std::string> heard;
  mask->addEvent("Idle", 0.0f, [&] { heard.push_back("idle start"); });
  mask->addEvent("Idle", 0.5f, [&] { heard.push_back("idle half"); });
  mask->addEvent("Animate", 0.5f, [&] { heard.push_back("finish half"); });
  quarters(9);  // 2.25 passes of idle
  // Starts at passes 0, 1 and 2, halves at 0.5 and 1.5. An event at 0.0 also fires on the very
  // first pass.
  EXPECT_THAT(heard, ElementsAre("idle start", "idle half", "idle start", "idle half", "idle start"));

  heard.clear();
  mask->play("Animate");
  // 3.75 s in all: 2 s of finish leave 1.75 s of idle, enough for two starts and two halves.
  quarters(15);  // the 2 s finish once, then 1.75 passes of idle from its start
  EXPECT_THAT(heard, ElementsAre("finish half", "idle start", "idle half", "idle start", "idle half"));
}

// ---- keyframe animation ----

TEST_F(MediaTest, ClipKeyframesMoveTheObject) {
  GameObject* razor = GameObject::create("razor");
  auto* animation = razor->addComponent<Animation>();
  animation->addClip(razorOpen(Animation::WrapMode::Once));
  Animation::Clip turnOnly;
  turnOnly.name = "Turn";
  // Without position or scale keys, playing this clip must leave both as the razor clip set them.
  turnOnly.rotation = {{0.0f, glm::vec3(0, 0, 10)}, {0.5f, glm::vec3(0, 0, 30)}};
  animation->addClip(turnOnly);

  // Moved away first, so that the next check can tell a pose applied by play() from an object that
  // was at 0 anyway.
  razor->transform().setLocalPosition(glm::vec3(5, 5, 5));
  ASSERT_TRUE(animation->play("RazorAnimationOpen"));
  EXPECT_EQ(razor->transform().localPosition(), glm::vec3(0)) << "the first pose shows at once";
  quarters(2);
  // A reference, so the later checks read the current pose through it.
  const engine::Transform& t = razor->transform();
  EXPECT_NEAR(t.localPosition().y, 1.0f, 1e-5f);
  EXPECT_NEAR(t.localEulerAngles().y, 45.0f, 1e-3f);
  EXPECT_NEAR(t.localScale().x, 1.5f, 1e-5f);

  ASSERT_TRUE(animation->play("Turn"));
  quarters(1);
  // 0.25 s is halfway between the keys at 0 and 0.5 s, so halfway from 10 to 30 degrees.
  EXPECT_NEAR(t.localEulerAngles().z, 20.0f, 1e-3f);
  EXPECT_NEAR(t.localPosition().y, 1.0f, 1e-5f) << "a clip without position keys leaves the position";
  EXPECT_FALSE(animation->play("Missing"));
  EXPECT_TRUE(animation->isPlaying("Turn")) << "an unknown clip changes nothing";
}

TEST_F(MediaTest, OnceRestsOnTheLastPoseWhileLoopStartsOver) {
  struct Case {
    Animation::WrapMode wrap;
    bool playingAfter;
    float heightAfter;
  };
  for (const Case c : {Case{Animation::WrapMode::Once, false, 2.0f}, Case{Animation::WrapMode::Loop, true, 0.5f}}) {
    SCOPED_TRACE(c.playingAfter ? "loop" : "once");
    GameObject* razor = GameObject::create("razor");
    auto* animation = razor->addComponent<Animation>();
    animation->addClip(razorOpen(c.wrap));
    ASSERT_TRUE(animation->play());  // the default clip is the first one added
    EXPECT_EQ(animation->currentClip(), "RazorAnimationOpen");
    // 1.25 s of a 1 s clip: Once holds the end height of 2, while Loop is 0.25 s into its next
    // pass at a height of 0.5.
    quarters(5);
    EXPECT_EQ(animation->isPlaying(), c.playingAfter);
    EXPECT_EQ(animation->isPlaying("RazorAnimationOpen"), c.playingAfter);
    EXPECT_NEAR(razor->transform().localPosition().y, c.heightAfter, 1e-5f);
  }
}

TEST_F(MediaTest, DisabledAnimationStopsAndPlaysAutomaticallyOnEnable) {
  GameObject* popup = GameObject::create("rateUs");
  auto* animation = popup->addComponent<Animation>();
  animation->addClip(razorOpen(Animation::WrapMode::Loop));
  animation->playAutomatically = true;
  // The component was enabled before playAutomatically was set, so it is switched off and on to
  // pass through enabling again.
  animation->setEnabled(false);
  animation->setEnabled(true);
  EXPECT_TRUE(animation->isPlaying());
  quarters(2);
  animation->setEnabled(false);
  EXPECT_FALSE(animation->isPlaying());
  quarters(2);
  // The height reached after 0.5 s; the two quarters spent disabled do not move it.
  EXPECT_NEAR(popup->transform().localPosition().y, 1.0f, 1e-5f) << "a disabled animation holds the pose";
}

// ---- video ----

TEST_F(MediaTest, VideoCallsTheLoopPointAtTheEndOfEachPass) {
  struct Case {
    bool looping;
    int passesSeen;
    bool playingAfter;
    double timeAfter;
  };
  // 3.25 s of a 1 s video: looping passes its end three times and stands at 0.25, a single play
  // ends once and rests at 1.0.
  for (const Case c : {Case{true, 3, true, 0.25}, Case{false, 1, false, 1.0}}) {
    SCOPED_TRACE(c.looping ? "looping" : "once");
    auto* video = GameObject::create("tutorialvideo")->addComponent<VideoPlayer>();
    video->clipName = "TutorialVideoClip";
    video->length = 1.0;
    video->isLooping = c.looping;
    video->targetTexture = std::make_shared<engine::RenderTexture>(64, 64, 0);
    int passes = 0;
    video->loopPointReached.push_back([&] { ++passes; });
    ASSERT_TRUE(video->play());
    // Read after play(), so the later comparison counts frames drawn during the steps and not one
    // drawn by the start itself.
    const std::uint32_t version = video->targetTexture->version;
    quarters(3);
    // 0.75 s at 30 frames a second is 22.5, cut down to 22.
    EXPECT_EQ(video->frame(), 22);
    EXPECT_GT(video->targetTexture->version, version) << "new frames reach the render texture";
    EXPECT_EQ(passes, 0);
    quarters(10);  // 3.25 s in all
    EXPECT_EQ(passes, c.passesSeen);
    EXPECT_EQ(video->isPlaying(), c.playingAfter);
    EXPECT_DOUBLE_EQ(video->time(), c.timeAfter);
    GameObject::destroy(&video->gameObject(), true);  // its callback counts into this case only
  }
}

TEST_F(MediaTest, AClipNameSelectsItsPicturesAndAnUnknownOneShowsNothing) {
  auto* video = GameObject::create("tutorialvideo")->addComponent<VideoPlayer>();
  video->clipName = "TutorialVideoClip";
  video->length = 1.0;
  video->targetTexture = std::make_shared<engine::RenderTexture>(64, 64, 0);
  ASSERT_TRUE(video->play());
  ASSERT_TRUE(video->picture());
  EXPECT_EQ((*video->picture())->name(), "TutorialVideoClip0");
  quarters(3);  // frame 22 of 30, just short of three quarters: the third of four pictures
  // Frame 22 of 30 times four pictures is 2.93, cut down to index 2.
  EXPECT_EQ((*video->picture())->name(), "TutorialVideoClip2");

  const std::size_t since = engine::Log::nextSerial();
  video->stop();
  video->clipName = "BlooperReel";
  const std::uint32_t version = video->targetTexture->version;
  EXPECT_FALSE(video->play());
  // Together with the two plays this makes three attempts on the unknown name, which may log only
  // one line between them.
  video->prepare();
  EXPECT_FALSE(video->play());
  quarters(2);
  EXPECT_FALSE(video->isPlaying());
  EXPECT_FALSE(video->picture());
  EXPECT_EQ(video->targetTexture->version, version) << "no frame reaches the render texture";
  int lines = 0;
  // The log keeps earlier lines, so only those from the saved serial on are counted.
  for (const engine::LogLine& line : engine::Log::lines())
    lines += line.serial >= since && line.text.find("no video clip \"BlooperReel\"") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(MediaTest, VideoPausesResumesAndReplaysAfterItsEnd) {
  auto* video = GameObject::create("tutorialvideo")->addComponent<VideoPlayer>();
  EXPECT_FALSE(video->play()) << "nothing to play";
  video->clipName = "TutorialVideoClip";
  video->length = 1.0;
  video->play();
  quarters(2);
  video->pause();
  quarters(2);
  EXPECT_DOUBLE_EQ(video->time(), 0.5);
  video->play();
  // Paused at 0.5 s, the video needs just these two quarters to reach its 1 s end.
  quarters(2);
  EXPECT_FALSE(video->isPlaying());
  video->play();
  EXPECT_DOUBLE_EQ(video->time(), 0.0) << "a play after the end starts over";
  video->stop();
  // Stopping also gives up the prepared clip, unlike pausing, which keeps the place.
  EXPECT_FALSE(video->isPrepared());
}

// ---- scripts ----

TEST_F(MediaTest, ScriptsReadAndDriveTheMediaComponents) {
  GameObject* go = GameObject::create("SoundManager");
  auto* effects = go->addComponent<AudioSource>();
  effects->clip = makeClip("trimmer", 3.0);
  effects->play();
  go->addComponent<ParticleSystem>()->play();
  auto* animation = go->addComponent<Animation>();
  animation->addClip(razorOpen(Animation::WrapMode::Once));
  auto* mask = go->addComponent<Animator>();
  mask->addState({"Idle", 1.0f, true});
  mask->addState({"Animate", 1.0f, false});
  mask->addTransition({"Idle", "Animate", {Animator::Condition::Kind::Trigger, "Animate"}});
  auto* video = go->addComponent<VideoPlayer>();
  video->clipName = "TutorialVideoClip";
  video->length = 2.0;

  std::string error;
  std::optional<std::string> result;
  // An address is a component type and a member. With one component of each type in the scene, the
  // type name is enough to find it.
  ASSERT_TRUE(engine::reflect::call("Animator.setTrigger", {textArg("Animate")},
                                    result, error))
      << error;
  ASSERT_TRUE(engine::reflect::call("Animation.play", {textArg("RazorAnimationOpen")},
                                    result, error))
      << error;
  EXPECT_EQ(result, "true");
  ASSERT_TRUE(engine::reflect::call("VideoPlayer.play", {}, result, error)) << error;
  ASSERT_TRUE(engine::reflect::assign(engine::reflect::resolve("AudioSource.volume", error),
                                      numberArg(0.5), error))
      << error;
  // One frame lets the animator take its trigger. It also puts the video at 7.5 frames, printed as
  // 7, and ends none of the clips.
  quarters(1);

  const std::vector<std::pair<std::string, std::string>> expected = {
      {"AudioSource.isPlaying", "true"},     {"AudioSource.volume", "0.5"},
      {"AudioSource.clip", "trimmer"},       {"ParticleSystem.isPlaying", "true"},
      {"ParticleSystem.playCount", "1"},     {"Animation.currentClip", "RazorAnimationOpen"},
      {"Animator.currentState", "Animate"},  {"VideoPlayer.isPlaying", "true"},
      {"VideoPlayer.frame", "7"},
  };
  for (const auto& [address, value] : expected) {
    // A failed resolve shows only through this text, so a message left from before would be
    // mistaken for a new failure.
    error.clear();
    const engine::reflect::Node node = engine::reflect::resolve(address, error);
    ASSERT_TRUE(error.empty()) << address << ": " << error;
    EXPECT_EQ(engine::reflect::print(node), value) << address;
  }
}
