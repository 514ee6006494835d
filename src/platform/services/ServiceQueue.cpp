#include "platform/services/ServiceQueue.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Time.h"

namespace services {

struct ServiceQueue::State {
  struct Timed {
    double at = 0.0;             // clock reading to run at
    std::uint64_t order = 0;     // ties run in the order posted
    std::function<void()> task;  // what runs
  };

  engine::MainThreadQueue* queue = nullptr;  // null: the running engine's
  const engine::Clock* clock = nullptr;      // null: the running engine's
  std::atomic<std::uint64_t> generation{0};  // bumped by cancelAll; older tasks are dropped
  std::vector<Timed> timed;                  // waiting for their time, unsorted
  std::uint64_t nextOrder = 0;               // order of the next timed task
  bool polling = false;                      // a poll task sits in the main-thread queue
  std::uint64_t id = 0;                      // its number among the live queues

  engine::MainThreadQueue* target() const {
    if (queue) return queue;
    return engine::Engine::exists() ? &engine::Engine::current().mainThread() : nullptr;
  }
  double now() const {
    if (clock) return clock->now();
    return engine::Engine::exists() ? engine::Engine::current().clock().now() : 0.0;
  }
};

namespace {

// The live queues by number. The task that looks at the timed tasks each frame while any
// wait carries only that number, so it fits in the task's own storage: a task holding a
// weak pointer would be allocated anew every frame.
class LiveQueues {
public:
  std::uint64_t add(const std::shared_ptr<ServiceQueue::State>& state) {
    std::lock_guard lock(mutex_);
    live_.emplace(next_, state);
    return next_++;
  }
  void remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    live_.erase(id);
  }
  std::shared_ptr<ServiceQueue::State> find(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    const auto it = live_.find(id);
    return it == live_.end() ? nullptr : it->second.lock();
  }

private:
  std::mutex mutex_;                                                       // queues come and go on any thread
  std::unordered_map<std::uint64_t, std::weak_ptr<ServiceQueue::State>> live_;  // by number
  std::uint64_t next_ = 1;                                                 // number of the next queue
};

// Never destroyed: services kept in static holders leave at exit, after any static here would.
LiveQueues& liveQueues() {
  static LiveQueues* const queues = new LiveQueues;
  return *queues;
}

// Runs the timed tasks that are due, then asks to be run again next frame while any wait.
void poll(std::uint64_t id);

}  // namespace

ServiceQueue::ServiceQueue() : state_(std::make_shared<State>()) { state_->id = liveQueues().add(state_); }

ServiceQueue::ServiceQueue(engine::MainThreadQueue& queue, const engine::Clock& clock)
    : state_(std::make_shared<State>()) {
  state_->queue = &queue;
  state_->clock = &clock;
  state_->id = liveQueues().add(state_);
}

ServiceQueue::~ServiceQueue() { liveQueues().remove(state_->id); }

void ServiceQueue::post(std::function<void()> task) {
  engine::MainThreadQueue* target = state_->target();
  if (!target || !task) return;
  std::weak_ptr<State> weak = state_;
  const std::uint64_t generation = state_->generation.load();
  target->post([weak = std::move(weak), generation, task = std::move(task)] {
    const std::shared_ptr<State> state = weak.lock();
    if (state && state->generation.load() == generation) task();
  });
}

void ServiceQueue::postAfter(double seconds, std::function<void()> task) {
  if (!task) return;
  State& s = *state_;
  s.timed.push_back(State::Timed{s.now() + (seconds > 0 ? seconds : 0.0), s.nextOrder++, std::move(task)});
  if (s.polling) return;
  engine::MainThreadQueue* target = s.target();
  if (!target) return;
  s.polling = true;
  target->post([id = s.id] { poll(id); });
}

double ServiceQueue::now() const { return state_->now(); }

void ServiceQueue::cancelAll() {
  ++state_->generation;
  state_->timed.clear();
}

namespace {

void poll(std::uint64_t id) {
  std::shared_ptr<ServiceQueue::State> state = liveQueues().find(id);
  if (!state) return;
  state->polling = false;
  const double now = state->now();
  // Due tasks run earliest first; a task may post more timed tasks while this runs.
  while (true) {
    auto due = state->timed.end();
    for (auto it = state->timed.begin(); it != state->timed.end(); ++it)
      if (it->at <= now + 1e-9 && (due == state->timed.end() || it->at < due->at ||
                                   (it->at == due->at && it->order < due->order)))
        due = it;
    if (due == state->timed.end()) break;
    std::function<void()> task = std::move(due->task);
    state->timed.erase(due);
    task();
    if (state.use_count() == 1) return;  // the service went away inside the task
  }
  if (state->timed.empty() || state->polling) return;
  engine::MainThreadQueue* target = state->target();
  if (!target) return;
  state->polling = true;
  target->post([id] { poll(id); });
}

}  // namespace
}  // namespace services
