#include "platform/device/Toast.h"

#include "platform/engine/Log.h"

namespace device {
namespace {

// The latest notice.
struct ToastState {
  std::string text;         // what it says
  std::uint64_t serial = 0;  // notices so far
};

ToastState& state() {
  static ToastState s;
  return s;
}

}  // namespace

void Toast::show(std::string_view text) {
  ToastState& s = state();
  s.text = std::string(text);
  ++s.serial;
  engine::Log::info("Toast: " + s.text);
}

const std::string& Toast::latest() { return state().text; }

std::uint64_t Toast::serial() { return state().serial; }

}  // namespace device
