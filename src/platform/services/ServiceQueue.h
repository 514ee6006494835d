#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {
class Clock;
class MainThreadQueue;
}  // namespace engine

namespace services {

// How a service hands its results to the main thread. Tasks go through the engine's
// main-thread queue, so they run at the start of a frame, never inside the call that caused
// them; tasks still queued when the service (and so this object) is gone are dropped. Timed
// tasks count real time on the engine's clock.
class ServiceQueue {
public:
  // Uses the running engine's queue and clock, looked up at each post (main thread only).
  ServiceQueue();
  // Uses this queue and clock; `post` may then be called from any thread.
  ServiceQueue(engine::MainThreadQueue& queue, const engine::Clock& clock);
  ~ServiceQueue();
  ServiceQueue(const ServiceQueue&) = delete;
  ServiceQueue& operator=(const ServiceQueue&) = delete;

  // Runs `task` on the main thread at the start of the next frame.
  void post(std::function<void()> task);
  // Runs `task` on the main thread once `seconds` of real time have passed. Main thread only.
  void postAfter(double seconds, std::function<void()> task);
  // The engine clock's reading, in seconds; 0 when no engine runs.
  double now() const;
  // Drops every task not yet run, timed ones too.
  void cancelAll();

  // Shared with queued tasks so they can tell whether this object is still alive.
  struct State;

private:
  std::shared_ptr<State> state_;  // outlived by nothing that runs a task
};

}  // namespace services
