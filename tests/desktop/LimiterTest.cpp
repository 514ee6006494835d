// The last stage of the sound mix: loud moments never reach full scale, quiet ones come back
// at the level they were asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "desktop/Limiter.h"

namespace {

constexpr int kRate = 44100;

// A stereo tone of `seconds` at `level` of full scale, as the channels' sum hands it over.
std::vector<std::int16_t> tone(float level, float seconds) {
  std::vector<std::int16_t> samples(std::size_t(seconds * kRate) * 2);
  for (std::size_t f = 0; f < samples.size() / 2; ++f) {
    const auto v = std::int16_t(std::lround(level * 32767.0f * std::sin(2.0f * 3.14159265f * 440.0f * float(f) / kRate)));
    samples[2 * f] = samples[2 * f + 1] = v;
  }
  return samples;
}

int peakOf(const std::vector<std::int16_t>& samples, std::size_t from = 0) {
  int peak = 0;
  for (std::size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(int(samples[i])));
  return peak;
}

}  // namespace

TEST(Limiter, ASumAtFullScaleLeavesBelowTheCeiling) {
  // Music, the trimmer and the success sting at full volume fill the headroom completely.
  Limiter limiter(kRate, 2);
  std::vector<std::int16_t> loud = tone(1.0f, 0.5f);
  limiter.process(loud.data(), loud.size());
  EXPECT_LE(peakOf(loud), int(Limiter::kCeiling * 32767.0f) + 1);
  EXPECT_GT(peakOf(loud), int(0.8f * 32767.0f));  // limited, not silenced
}

TEST(Limiter, AQuietMixComesBackAtItsOwnLevel) {
  // One sound at 60% volume reaches the sum at 30% (the headroom) and leaves at 60%.
  Limiter limiter(kRate, 2);
  std::vector<std::int16_t> quiet = tone(0.6f * Limiter::kHeadroom, 0.5f);
  limiter.process(quiet.data(), quiet.size());
  EXPECT_NEAR(peakOf(quiet), 0.6f * 32767.0f, 40.0f);
}

TEST(Limiter, TheGainRecoversAfterALoudMoment) {
  Limiter limiter(kRate, 2);
  std::vector<std::int16_t> loud = tone(1.0f, 0.1f);
  limiter.process(loud.data(), loud.size());
  EXPECT_LT(limiter.gain(), 1.0f);
  std::vector<std::int16_t> after = tone(0.6f * Limiter::kHeadroom, 1.0f);
  limiter.process(after.data(), after.size());
  // A second after the peak the quiet sound is back at its level.
  EXPECT_NEAR(peakOf(after, after.size() / 2), 0.6f * 32767.0f, 40.0f);
}
