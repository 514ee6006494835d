#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/services/Analytics.h"

namespace services {

// Analytics events packed one after another in one block of bytes. The block only grows, by
// doubling, and touches every page of its new room at once, so appending an event is a copy
// into memory that is already there: no allocation, no page fault.
class EventBuffer {
public:
  // Adds one event.
  void append(double time, std::string_view name, std::span<const EventParameter> parameters);
  // Calls `visit` with each event in the order appended.
  void forEach(const std::function<void(double time, std::string_view name,
                                        const std::vector<EventParameter>& parameters)>& visit) const;
  // Forgets the events, keeping the memory.
  void clear() {
    used_ = 0;
    count_ = 0;
  }
  // Trades contents with `other`.
  void swap(EventBuffer& other) noexcept {
    bytes_.swap(other.bytes_);
    std::swap(used_, other.used_);
    std::swap(count_, other.count_);
  }
  // Events held.
  std::size_t count() const { return count_; }
  // Bytes of memory held, used or not.
  std::size_t capacity() const { return bytes_.size(); }

private:
  // Makes room for `extra` more bytes.
  void reserve(std::size_t extra);
  void put(const void* data, std::size_t size);
  void putText(std::string_view text);

  std::vector<char> bytes_;  // the block; every byte of it has been written once
  std::size_t used_ = 0;     // bytes holding events
  std::size_t count_ = 0;    // events held
};

}  // namespace services
