#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

// What the innermost running step of a routine waits for.
struct RoutineWait {
  enum class Kind { None, GameTime, RealTime, NextFrame, Until } kind = Kind::None;
  double until = 0.0;               // GameTime / RealTime: resume once the clock reaches this
  std::int64_t frame = 0;           // frame the wait began in; never resumes in that frame
  std::function<bool()> condition;  // Until: resume once this holds
};

// A timed sequence written as a C++20 coroutine. A component starts it; the engine resumes
// it after the frame's update once its wait is over. `co_await` on another Routine runs that
// one nested and continues when it ends.
class Routine {
public:
  struct promise_type {
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        promise_type& p = h.promise();
        if (p.parent) {
          p.root->leaf = p.parent;
          return p.parent;
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    promise_type* root = this;                       // outermost routine of the nest
    std::coroutine_handle<promise_type> leaf;        // innermost routine now running (root only)
    std::coroutine_handle<promise_type> parent;      // routine waiting on this one
    RoutineWait wait;                                // what the leaf waits for (root only)
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) { h.promise().leaf = h; }
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  bool valid() const { return bool(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  const RoutineWait& wait() const { return handle_.promise().wait; }
  // Runs the innermost step until its next wait or the end.
  void resume();

  // Awaiting a routine runs it nested inside the awaiting one.
  auto operator co_await() && noexcept {
    struct Awaiter {
      Handle child;
      bool await_ready() noexcept { return !child || child.done(); }
      std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        promise_type& c = child.promise();
        c.parent = parent;
        c.root = parent.promise().root;
        c.root->leaf = child;
        return child;
      }
      void await_resume() noexcept {}
    };
    return Awaiter{handle_};
  }

private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;  // owned coroutine frame
};

// Sets the wait of the routine that awaits it and suspends.
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().root->wait = std::move(wait); }
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time (stopped while the time scale is 0).
WaitAwaiter waitForSeconds(double seconds);
// Waits `seconds` of real time, whatever the time scale.
WaitAwaiter waitForSecondsRealtime(double seconds);
// Waits until the next frame.
WaitAwaiter nextFrame();
// Waits until `condition` holds, tested once a frame.
WaitAwaiter waitUntil(std::function<bool()> condition);

}  // namespace engine
