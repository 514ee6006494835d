#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace device {

// The phone's short on-screen notice. Every notice is logged; the desktop game also draws
// the latest one for a moment, telling a new one by its serial.
class Toast {
public:
  // Shows `text` as a short notice.
  static void show(std::string_view text);
  // Text of the latest notice, empty before the first.
  static const std::string& latest();
  // Notices shown so far.
  static std::uint64_t serial();
};

}  // namespace device
