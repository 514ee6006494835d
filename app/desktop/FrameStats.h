#pragma once
#include <iosfwd>
#include <vector>

#include "desktop/RenderCounts.h"

// Frame timings of a benchmark run: the whole frame and its game logic, rendering and
// mirror parts, kept for every frame and summed up as percentiles and shares; with the GPU
// work of the frames, printed as means per frame.
class FrameStats {
public:
  // Makes room for `frames` frames, so that recording never allocates.
  explicit FrameStats(int frames);
  // Records one frame's seconds: all of it, the game logic, the rendering (mirror included)
  // and the mirror's reflections alone; what it asked of the GPU; and the share of the
  // window's pixels its 3D picture was drawn at.
  void record(double frame, double logic, double render, double mirror, const RenderCounts& counts, float scale);
  // Prints p50, p95, p99 of the frame time, the shares of logic, rendering and mirror, the
  // GPU work per frame and the 3D picture's share of the pixels (`adapting`: it followed the
  // frame times).
  void print(std::ostream& out, int width, int height, bool adapting) const;
  // The q-th quantile (0..1) of the frame times, seconds; 0 without frames.
  double percentile(double q) const;

private:
  std::vector<double> frames_;  // seconds per frame
  double logic_ = 0.0;          // seconds of game logic
  double render_ = 0.0;         // seconds of rendering
  double mirror_ = 0.0;         // seconds of reflections
  RenderCounts counts_;         // GPU work of all frames
  double scaleSum_ = 0.0;       // the 3D picture's shares of the pixels, summed
  float scaleLowest_ = 1.0f;    // its smallest share
};
