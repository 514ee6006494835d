/*
 * Answers from the installed source if there is one, otherwise from the system clock.
 */
#include "platform/device/WallClock.h"

#include <chrono>
#include <utility>

namespace device {
namespace {
WallClock::Source& source() {
  static WallClock::Source current;
  return current;
}
}  // namespace

std::int64_t WallClock::unixSeconds() {
  // An empty std::function tests false, which is how reset() brings the system clock back.
  if (const Source& s = source()) return s();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void WallClock::setSource(Source s) { source() = std::move(s); }

void WallClock::reset() { source() = nullptr; }

}  // namespace device
