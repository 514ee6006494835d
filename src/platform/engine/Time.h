#pragma once
#include <chrono>
#include <cstdint>

namespace engine {

// Source of real time in seconds. The desktop game reads the steady clock; the simulator and
// tests advance a manual one.
class Clock {
public:
  virtual ~Clock() = default;
  virtual double now() const = 0;
};

// The machine's monotonic clock, from the moment it was made.
class SteadyClock final : public Clock {
public:
  double now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
  }

private:
  std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();  // zero point
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
  double now() const override { return now_; }
  void advance(double seconds) { now_ += seconds; }

private:
  double now_ = 0.0;  // seconds since start
};

// Game time and real time as the frame sees them.
class Time {
public:
  static constexpr double kFixedDeltaTime = 0.02;  // physics step, seconds of game time
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;  // longest game-time frame

  float timeScale = 1.0f;          // 0 stops game time, fixed steps and game-time waits
  double time = 0.0;               // game time since start
  double unscaledTime = 0.0;       // real time since start
  double deltaTime = 0.0;          // game time of this frame
  double unscaledDeltaTime = 0.0;  // real time of this frame
  double fixedTime = 0.0;          // game time of the last fixed step
  std::int64_t frameCount = 0;     // frames begun so far
  bool inFixedStep = false;        // a fixed step is running

  // Moves time on by one frame of `realSeconds`.
  void beginFrame(double realSeconds) {
    unscaledDeltaTime = realSeconds < 0 ? 0 : realSeconds;
    unscaledTime += unscaledDeltaTime;
    const double capped = unscaledDeltaTime < kMaximumDeltaTime ? unscaledDeltaTime : kMaximumDeltaTime;
    deltaTime = capped * double(timeScale < 0 ? 0.0f : timeScale);
    time += deltaTime;
    ++frameCount;
  }
};

}  // namespace engine
