#pragma once
#include <cstdint>
#include <functional>

namespace device {

// The calendar time the phone reports, in whole Unix seconds. The host's system clock by
// default; the simulator and tests put a source of their own in its place so that a day can
// pass in a microsecond.
class WallClock {
public:
  using Source = std::function<std::int64_t()>;

  // Seconds since 1970-01-01 00:00:00 UTC, now.
  static std::int64_t unixSeconds();
  // Reads the time from `source` from now on; none: the host's clock again.
  static void setSource(Source source);
  // Back to the host's clock.
  static void reset();
};

}  // namespace device
