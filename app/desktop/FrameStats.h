#pragma once
#include <iosfwd>
#include <vector>

// Frame timings of a benchmark run: the whole frame and its game logic, rendering and
// mirror parts, kept for every frame and summed up as percentiles and shares.
class FrameStats {
public:
  // Makes room for `frames` frames, so that recording never allocates.
  explicit FrameStats(int frames);
  // Records one frame's seconds: all of it, the game logic, the rendering (mirror included)
  // and the mirror's reflections alone.
  void record(double frame, double logic, double render, double mirror);
  // Prints p50, p95, p99 of the frame time and the shares of logic, rendering and mirror.
  void print(std::ostream& out, int width, int height) const;
  // The q-th quantile (0..1) of the frame times, seconds; 0 without frames.
  double percentile(double q) const;

private:
  std::vector<double> frames_;  // seconds per frame
  double logic_ = 0.0;          // seconds of game logic
  double render_ = 0.0;         // seconds of rendering
  double mirror_ = 0.0;         // seconds of reflections
};
