/*
 * Adds up wall-clock time per pass over all counted frames and prints the means; begin() must come
 * before a frame's laps, endFrame() after them.
 */
#include "desktop/PassTimes.h"

#include <iomanip>
#include <ostream>

#include <GL/glcorearb.h>

namespace {
// Indexed by Pass, so the order must match the enum.
const char* const kNames[PassTimes::kPasses] = {"layout", "culling", "mirror", "clear", "solid",
                                                "blended", "particles", "stretch", "widgets", "present"};
}  // namespace

void PassTimes::begin(bool counted) {
  counted_ = counted;
  if (on_) last_ = std::chrono::steady_clock::now();
}

void PassTimes::lap(Pass pass) {
  if (!on_ || !counted_) return;
  // GL queues work, so without this wait the time would land in a later pass.
  glFinish();
  const auto now = std::chrono::steady_clock::now();
  seconds_[pass] += std::chrono::duration<double>(now - last_).count();
  last_ = now;
}

void PassTimes::print(std::ostream& out) const {
  if (!on_ || frames_ == 0) return;
  out << std::fixed << std::setprecision(2) << "per pass, ms a frame (waiting between passes):";
  for (int p = 0; p < kPasses; ++p) out << " " << kNames[p] << " " << seconds_[p] * 1000.0 / frames_;
  out << "\n";
}
