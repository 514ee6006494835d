#pragma once
#include <string>
#include <vector>

namespace engine {

// A sound in memory: interleaved float samples in -1..1.
struct AudioClip {
  std::string name;            // asset name
  int frequency = 44100;       // samples a second, per channel
  int channels = 1;            // 1 mono, 2 stereo
  std::vector<float> samples;  // interleaved

  // Duration in seconds.
  double length() const {
    return frequency > 0 && channels > 0 ? double(samples.size()) / double(channels) / double(frequency) : 0.0;
  }
};

}  // namespace engine
