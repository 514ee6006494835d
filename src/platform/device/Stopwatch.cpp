/*
 * Adds up real time over several runs: stop() banks the current run, and elapsed() adds the
 * unfinished one.
 */
#include "platform/device/Stopwatch.h"

namespace device {

Stopwatch Stopwatch::startNew() {
  Stopwatch s;
  s.start();
  return s;
}

Stopwatch Stopwatch::stoppedAfter(Clock::duration elapsed) {
  Stopwatch s;
  s.banked_ = elapsed;
  return s;
}

void Stopwatch::start() {
  // Starting again mid-run must not move started_, or the time since the first start would be
  // lost.
  if (running_) return;
  started_ = Clock::now();
  running_ = true;
}

void Stopwatch::stop() {
  if (!running_) return;
  banked_ += Clock::now() - started_;
  running_ = false;
}

Stopwatch::Clock::duration Stopwatch::elapsed() const {
  return running_ ? banked_ + (Clock::now() - started_) : banked_;
}

std::int64_t Stopwatch::elapsedMilliseconds() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed()).count();
}

}  // namespace device
