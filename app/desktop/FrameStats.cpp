/*
 * Collects the timings of a benchmark run and prints them as percentiles, shares and means. Frame
 * times are kept singly because percentiles need them sorted; the other figures are running sums,
 * divided when printed.
 */
#include "desktop/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>

// A negative count is taken as 0, since converted to an unsigned size it would ask for an enormous
// reserve.
FrameStats::FrameStats(int frames) { frames_.reserve(std::size_t(std::max(frames, 0))); }

void FrameStats::record(double frame, double logic, double render, double mirror, const RenderCounts& counts,
                        float scale) {
  frames_.push_back(frame);
  scaleSum_ += scale;
  scaleLowest_ = std::min(scaleLowest_, scale);
  counts_ += counts;
  logic_ += logic;
  render_ += render;
  mirror_ += mirror;
}

// Takes the nearest rank on a sorted copy, so the result is a time that was really measured. With
// 5 frames, q = 0.5 gives ceil(2.5) = 3, the third smallest; q = 0 gives the smallest.
double FrameStats::percentile(double q) const {
  if (frames_.empty()) return 0.0;
  std::vector<double> sorted = frames_;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t at = std::size_t(std::ceil(std::clamp(q, 0.0, 1.0) * double(sorted.size()))) ;
  return sorted[std::min(at == 0 ? 0 : at - 1, sorted.size() - 1)];
}

void FrameStats::print(std::ostream& out, int width, int height, bool adapting) const {
  double total = 0.0;
  for (const double f : frames_) total += f;
  const auto ms = [](double s) { return s * 1000.0; };
  const auto share = [&](double part) { return total > 0.0 ? 100.0 * part / total : 0.0; };
  out << std::fixed << std::setprecision(2) << "frames " << frames_.size() << " at " << width << "x" << height
      << ": p50 " << ms(percentile(0.50)) << " ms, p95 " << ms(percentile(0.95)) << " ms, p99 "
      << ms(percentile(0.99)) << " ms\n"
      << "share of frame time: game logic " << share(logic_) << "%, rendering " << share(render_) << "% (mirror "
      << share(mirror_) << "%)\n";
  // Without frames the divisor is 1, so the means print as 0 instead of NaN.
  const double n = frames_.empty() ? 1.0 : double(frames_.size());
  out << std::setprecision(1) << "per frame: draw calls " << double(counts_.drawCalls) / n << ", state changes "
      << double(counts_.stateChanges) / n << ", triangles " << double(counts_.triangles) / n << ", upload bytes "
      << double(counts_.uploadBytes) / n << ", picture copies " << double(counts_.pictureCopies) / n << "\n";
  out << std::setprecision(2) << "kept backdrop: frames started from it " << 100.0 * double(counts_.backdropReused) / n
      << "%\n";
  out << std::setprecision(2) << "render scale: mean " << (frames_.empty() ? 1.0 : scaleSum_ / n) << ", lowest "
      << scaleLowest_ << (adapting ? " (follows the frame times)" : " (held)") << "\n";
}
