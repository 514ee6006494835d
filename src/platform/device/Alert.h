#pragma once
#include <string>
#include <string_view>

#include "platform/device/AndroidRuntime.h"

namespace device {

// The game's notice plug-in class on the simulated phone: shows a text as a toast.
class Alert {
public:
  static constexpr std::string_view kClassName = "com.vellicor.mylibrary.Alert";

  // The class as the Android side serves it: no-argument constructor, PrintString(activity, text).
  static AndroidRuntime::Class javaClass();
  // Shows `message` as a short notice.
  static void PrintString(const std::string& message);
};

}  // namespace device
