/*
 * Packs events back to back into one growing byte array and replays them in the order they were
 * added. append measures a record, reserves room once and then writes it; forEach reads the same
 * fields in the same order. A record is the time, the name, the parameter count, then a kind byte,
 * name and value for each parameter, with texts stored as a 32-bit length and their bytes. Any
 * change to the layout must be made in the measuring, writing and reading code together.
 */
#include "platform/services/EventBuffer.h"

#include <cstring>
#include <string>

namespace services {
namespace {

// Reads what `put` wrote, in order.
class Reader {
public:
  explicit Reader(const char* at) : at_(at) {}
  template <class T>
  T get() {
    T value;
    // Fields follow each other without padding, so a value may be unaligned and is copied out
    // instead of being read through a cast pointer.
    std::memcpy(&value, at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  std::string_view text() {
    const auto size = get<std::uint32_t>();
    // This view points into the buffer itself and lasts only while those bytes stay in place.
    const std::string_view s(at_, size);
    at_ += size;
    return s;
  }

private:
  const char* at_;  // next byte to read
};

constexpr std::uint8_t kText = 0;    // parameter holds a text
constexpr std::uint8_t kNumber = 1;  // parameter holds a double

}  // namespace

void EventBuffer::reserve(std::size_t extra) {
  if (used_ + extra <= bytes_.size()) return;
  // Doubling keeps regrowth rare: if an empty buffer needs 200000 bytes, the size goes from 65536
  // through 131072 to 262144.
  std::size_t size = bytes_.empty() ? 64 * 1024 : bytes_.size() * 2;
  while (size < used_ + extra) size *= 2;
  std::vector<char> bigger(size);  // zero-filled: every page is touched here, once
  if (used_ > 0) std::memcpy(bigger.data(), bytes_.data(), used_);
  bytes_.swap(bigger);
}

void EventBuffer::put(const void* data, std::size_t size) {
  // There is no bounds check, so reserve must already have made room.
  std::memcpy(bytes_.data() + used_, data, size);
  used_ += size;
}

void EventBuffer::putText(std::string_view text) {
  const auto size = static_cast<std::uint32_t>(text.size());
  put(&size, sizeof size);
  put(text.data(), text.size());
}

void EventBuffer::append(double time, std::string_view name, std::span<const EventParameter> parameters) {
  // The fours are the name's length and the parameter count. An event "Level" with one number
  // named "n" needs 8 + 4 + 5 + 4, then 1 + 4 + 1 + 8, or 35 bytes.
  std::size_t need = sizeof time + 4 + name.size() + 4;
  for (const EventParameter& p : parameters) {
    need += 1 + 4 + p.name.size();
    if (const auto* text = std::get_if<std::string>(&p.value))
      need += 4 + text->size();
    else
      need += sizeof(double);
  }
  reserve(need);
  put(&time, sizeof time);
  putText(name);
  const auto n = static_cast<std::uint32_t>(parameters.size());
  put(&n, sizeof n);
  for (const EventParameter& p : parameters) {
    const std::string* text = std::get_if<std::string>(&p.value);
    const std::uint8_t kind = text ? kText : kNumber;
    put(&kind, 1);
    putText(p.name);
    if (text) {
      putText(*text);
    } else {
      const double v = std::get<double>(p.value);
      put(&v, sizeof v);
    }
  }
  // Counted once the record is complete, since forEach relies on this number to know where to
  // stop.
  ++count_;
}

void EventBuffer::forEach(const std::function<void(double, std::string_view, const std::vector<EventParameter>&)>& visit) const {
  Reader in(bytes_.data());
  std::vector<EventParameter> parameters;
  for (std::size_t i = 0; i < count_; ++i) {
    const auto time = in.get<double>();
    const std::string_view name = in.text();
    const auto n = in.get<std::uint32_t>();
    // The vector is reused between events, so a visitor must copy any parameters it wants to keep.
    parameters.resize(n);
    for (std::uint32_t k = 0; k < n; ++k) {
      const auto kind = in.get<std::uint8_t>();
      parameters[k].name.assign(in.text());
      if (kind == kText)
        parameters[k].value = std::string(in.text());
      else
        parameters[k].value = in.get<double>();
    }
    visit(time, name, parameters);
  }
}

}  // namespace services
