#include "desktop/Limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

Limiter::Limiter(int frequency, int channels)
    : channels_(std::max(1, channels)),
      release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * float(std::max(1, frequency))))) {}

void Limiter::process(std::int16_t* samples, std::size_t count) {
  constexpr float kFull = 32767.0f;
  constexpr float kMakeUp = 1.0f / kHeadroom;
  const std::size_t frames = count / std::size_t(channels_);
  for (std::size_t f = 0; f < frames; ++f) {
    std::int16_t* frame = samples + f * std::size_t(channels_);
    int peak = 0;
    for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::abs(int(frame[c])));
    // The gain that keeps this frame under the ceiling: taken at once when lower, reached
    // slowly when higher, so a loud moment ducks the mix without clicking back.
    const float allowed = peak > 0 ? std::min(kMakeUp, kCeiling * kFull / float(peak)) : kMakeUp;
    gain_ = allowed < gain_ ? allowed : gain_ + (allowed - gain_) * release_;
    for (int c = 0; c < channels_; ++c)
      frame[c] = std::int16_t(std::clamp(std::lround(float(frame[c]) * gain_), -32767L, 32767L));
  }
}
