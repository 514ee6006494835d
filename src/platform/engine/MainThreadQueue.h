#pragma once
#include <chrono>
#include <condition_variable>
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
    {
      std::lock_guard lock(mutex_);
      pending_.push_back(std::move(task));
    }
    posted_.notify_one();
  }
  // Blocks until a task is queued or `timeout` has passed; true when one waits. For a thread
  // with nothing else to do than wait on another thread's answer (tools, tests).
  template <class Rep, class Period>
  bool waitForTask(std::chrono::duration<Rep, Period> timeout) {
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, timeout, [this] { return !pending_.empty(); });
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
  std::condition_variable posted_;             // told of every post
  std::vector<std::function<void()>> pending_;  // posted, not yet run
  std::vector<std::function<void()>> running_;  // being run now (main thread)
};

}  // namespace engine
