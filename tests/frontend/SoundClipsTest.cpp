#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/assets/AssetCache.h"
#include "content/assets/Sounds.h"
#include "platform/engine/AudioClip.h"

using Clip = std::shared_ptr<engine::AudioClip>;

namespace {

// Every sound the sound controller is given.
std::vector<Clip> everySound() {
  std::vector<Clip> all = {assets::buttonTapSound(), assets::levelCompleteSound(), assets::levelFailedSound(),
                           assets::cutSceneSound(),  assets::trimmerSound(),       assets::chimeSound(),
                           assets::musicLoop()};
  for (const Clip& c : assets::hurtSounds()) all.push_back(c);
  return all;
}

// Largest jump between neighbouring samples inside the clip.
float largestStep(const std::vector<float>& s) {
  float top = 0.0f;
  for (std::size_t i = 1; i < s.size(); ++i) top = std::max(top, std::fabs(s[i] - s[i - 1]));
  return top;
}

// Root mean square of `count` samples from `first`.
float loudness(const std::vector<float>& s, std::size_t first, std::size_t count) {
  double sum = 0.0;
  for (std::size_t i = first; i < first + count; ++i) sum += double(s[i]) * double(s[i]);
  return float(std::sqrt(sum / double(count)));
}

}  // namespace

TEST(SoundClipsTest, EverySoundIsAudibleMonoPcmWithinFullScale) {
  std::set<std::string> names;
  for (const Clip& c : everySound()) {
    ASSERT_TRUE(c);
    EXPECT_TRUE(names.insert(c->name).second) << "two sounds named " << c->name;
    EXPECT_EQ(c->frequency, assets::kSoundRate) << c->name;
    EXPECT_EQ(c->channels, 1) << c->name;
    ASSERT_FALSE(c->data().empty()) << c->name;
    float peak = 0.0f;
    for (const float v : c->data()) {
      ASSERT_TRUE(std::isfinite(v)) << c->name;
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 1.0f) << c->name;
    EXPECT_GT(peak, 0.3f) << c->name << " is nearly silent";
  }
  EXPECT_GE(assets::musicLoop()->length(), 20.0);
}

TEST(SoundClipsTest, AtLeastThreePainSoundsAndNoTwoAlike) {
  const std::vector<Clip> hurt = assets::hurtSounds();
  ASSERT_GE(hurt.size(), 3u);
  for (std::size_t a = 0; a < hurt.size(); ++a)
    for (std::size_t b = a + 1; b < hurt.size(); ++b) EXPECT_NE(hurt[a]->data(), hurt[b]->data());
}

TEST(SoundClipsTest, TheTrimmerAndTheMusicLoopWithoutASeam) {
  for (const Clip& c : {assets::trimmerSound(), assets::musicLoop()}) {
    const std::vector<float>& s = c->data();
    // Coming round from the last sample to the first is no bigger a jump than any inside.
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep(s)) << c->name;
  }
  // The buzz neither fades in nor out, so a repeat never pulses.
  const std::vector<float>& buzz = assets::trimmerSound()->data();
  const std::size_t window = 441;  // one rattle cycle
  const float head = loudness(buzz, 0, window), tail = loudness(buzz, buzz.size() - window, window);
  EXPECT_NEAR(head / tail, 1.0f, 0.15f);
}

TEST(SoundClipsTest, MadeAgainTheSoundsAreTheSameSamples) {
  std::vector<std::vector<float>> first;
  for (const Clip& c : everySound()) first.push_back(c->data());
  const Clip cachedTap = assets::buttonTapSound();
  EXPECT_EQ(assets::buttonTapSound(), cachedTap) << "a sound is made once and shared";
  assets::cache().clear();
  const std::vector<Clip> again = everySound();
  EXPECT_NE(again[0], cachedTap);
  for (std::size_t i = 0; i < again.size(); ++i) {
    // Not made until played, yet as long as it will be.
    EXPECT_TRUE(again[i]->samples.empty()) << again[i]->name;
    EXPECT_EQ(again[i]->sampleCount(), first[i].size()) << again[i]->name;
    EXPECT_EQ(again[i]->data(), first[i]) << again[i]->name;
  }
}
