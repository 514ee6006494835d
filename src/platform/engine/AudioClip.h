#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A sound in memory: interleaved float samples in -1..1. A clip may be made lazily: it then
// knows its length from the start, and its maker fills `samples` the first time they are
// asked for (on the main thread, where sound is played).
struct AudioClip {
  std::string name;            // asset name
  int frequency = 44100;       // samples a second, per channel
  int channels = 1;            // 1 mono, 2 stereo
  std::vector<float> samples;  // interleaved; empty until made for a lazy clip
  std::size_t lazyCount = 0;   // samples the maker will give; 0 for a clip made at once
  std::function<std::vector<float>()> maker;  // makes the samples on first use; null once made

  // The samples, made now if they have not been yet.
  const std::vector<float>& data() {
    if (maker) samples = std::exchange(maker, nullptr)();
    return samples;
  }
  // Samples in the clip, made or not.
  std::size_t sampleCount() const { return maker ? lazyCount : samples.size(); }
  // Duration in seconds.
  double length() const {
    return frequency > 0 && channels > 0 ? double(sampleCount()) / double(channels) / double(frequency) : 0.0;
  }
};

}  // namespace engine
