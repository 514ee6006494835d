#pragma once
#include <string>
#include <string_view>

#include "platform/device/AndroidRuntime.h"

namespace device {

// The game's battery plug-in class on the simulated phone: the charge of the host's
// batteries as the kernel's power-supply folder tells it, or full when there is none.
class BatteryLevelIndicator {
public:
  static constexpr std::string_view kClassName = "com.vellicor.mylibrary.BatteryLevelIndicator";
  static constexpr std::string_view kDefaultFolder = "/sys/class/power_supply";  // where the host lists its supplies

  // The class as the Android side serves it: no-argument constructor, GetBatteryPct(activity).
  static AndroidRuntime::Class javaClass();
  // Charge from 0 (empty) to 1 (full), averaged over the batteries found; 1 when there are none.
  static float GetBatteryPct();
  // Reads the supplies from another folder (tests); empty: the host's own.
  static void setPowerSupplyFolder(std::string folder);
};

}  // namespace device
