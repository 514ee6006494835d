#pragma once
#include <chrono>
#include <cstdint>

namespace device {

// Measures real time on the machine's monotonic clock, with stops and restarts.
class Stopwatch {
public:
  using Clock = std::chrono::steady_clock;

  // A stopwatch running from now.
  static Stopwatch startNew();
  // A stopped stopwatch that has already run `elapsed`.
  static Stopwatch stoppedAfter(Clock::duration elapsed);

  // Runs on from where it stands.
  void start();
  // Holds the time run so far.
  void stop();
  // True between start and stop.
  bool isRunning() const { return running_; }
  // Time run so far.
  Clock::duration elapsed() const;
  // Time run so far, whole milliseconds.
  std::int64_t elapsedMilliseconds() const;

private:
  Clock::time_point started_{};    // when the current run began
  Clock::duration banked_{};       // time of the runs before it
  bool running_ = false;           // a run is going on
};

}  // namespace device
