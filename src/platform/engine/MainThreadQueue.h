#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread by other threads and timers; drained at the start of a frame
// so game code never needs a lock.
class MainThreadQueue {
public:
  // Queues `task` to run on the main thread at the start of the next frame. Any thread.
  void post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(task));
  }
  // Runs every queued task in the order posted. Main thread only.
  void drain() {
    {
      std::lock_guard lock(mutex_);
      running_.swap(pending_);
    }
    for (auto& task : running_) task();
    running_.clear();
  }

private:
  std::mutex mutex_;                           // guards pending_
  std::vector<std::function<void()>> pending_;  // posted, not yet run
  std::vector<std::function<void()>> running_;  // being run now (main thread)
};

}  // namespace engine
