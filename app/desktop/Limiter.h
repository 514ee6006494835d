#pragma once
#include <cstddef>
#include <cstdint>

// The last stage of the sound mix. The channels are mixed with headroom (each at
// `kHeadroom` of its volume), so music, a tool and a success sting together stay clear of
// the 16-bit ceiling while they are summed; the limiter then brings the mix back up and
// turns it down at once wherever a peak would pass `kCeiling`, letting the gain recover
// over `kReleaseSeconds`. No sample leaves it at full scale.
class Limiter {
public:
  static constexpr float kHeadroom = 0.5f;        // share of each channel's volume in the sum
  static constexpr float kCeiling = 0.89f;        // highest output, of full scale (about -1 dB)
  static constexpr float kReleaseSeconds = 0.15f; // time for the gain to climb back after a peak

  // `frequency` is the device's frames a second; `channels` the samples in a frame.
  Limiter(int frequency, int channels);

  // Limits interleaved 16-bit samples in place.
  void process(std::int16_t* samples, std::size_t count);

  // The gain now applied to the mixed sum, 1 / kHeadroom at most.
  float gain() const { return gain_; }

private:
  int channels_ = 2;       // samples in a frame
  float release_ = 0.0f;   // share of the way back to full gain covered each frame
  float gain_ = 1.0f / kHeadroom;  // current gain on the mixed sum
};
