#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace services {

// Handle a subscriber keeps to leave an event again; 0 is never handed out.
using SubscriptionId = std::uint64_t;

// An event of a service that game handlers subscribe to. Services raise it from main-thread
// tasks only, so handlers run on the main thread and never inside the call that caused them.
template <class... Args>
class Signal {
public:
  using Handler = std::function<void(Args...)>;

  // Adds `handler`; the id takes it out again.
  SubscriptionId subscribe(Handler handler) {
    slots_.push_back(Slot{++lastId_, std::move(handler)});
    return lastId_;
  }
  // Takes out the handler with this id; an unknown id does nothing.
  void unsubscribe(SubscriptionId id) {
    std::erase_if(slots_, [id](const Slot& s) { return s.id == id; });
  }
  // Calls every handler in the order subscribed. A handler may subscribe or unsubscribe
  // others: ones added during the call wait for the next, ones removed are skipped.
  void emit(const std::remove_cvref_t<Args>&... args) const {
    if (slots_.empty()) return;
    const std::vector<Slot> snapshot = slots_;
    for (const Slot& s : snapshot)
      if (subscribed(s.id)) s.handler(args...);
  }
  // True while the handler with this id is subscribed.
  bool subscribed(SubscriptionId id) const {
    return std::any_of(slots_.begin(), slots_.end(), [id](const Slot& s) { return s.id == id; });
  }
  // Number of handlers subscribed.
  std::size_t count() const { return slots_.size(); }

private:
  struct Slot {
    SubscriptionId id = 0;  // handle given to the subscriber
    Handler handler;        // what runs on emit
  };
  std::vector<Slot> slots_;    // in subscription order
  SubscriptionId lastId_ = 0;  // last id handed out
};

}  // namespace services
