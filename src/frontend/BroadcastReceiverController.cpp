/*
 * Shows the battery level as a notice when the component starts, by calling a Java plug-in with
 * the game's current activity. Both operations check the platform themselves, so on other
 * platforms no Java object is created.
 */
#include "frontend/BroadcastReceiverController.h"

#include "platform/device/AndroidJavaClass.h"
#include "platform/device/AndroidJavaObject.h"
#include "platform/device/AndroidRuntime.h"
#include "platform/device/Application.h"
#include "platform/engine/Reflection.h"

namespace {
constexpr const char* kBatteryClass = "com.vellicor.mylibrary.BatteryLevelIndicator";  // the plug-in's battery class
constexpr const char* kAlertClass = "com.vellicor.mylibrary.Alert";                    // the plug-in's notice class

// True when the game runs on Android, where the plug-in lives.
bool onAndroid() { return device::Application::platform() == device::RuntimePlatform::Android; }

// The game's activity, as the engine's player class publishes it.
device::AndroidJavaObject currentActivity() {
  return device::AndroidJavaClass(std::string(device::AndroidRuntime::kPlayerClass))
      .getStatic<device::AndroidJavaObject>("currentActivity");
}
}  // namespace

void BroadcastReceiverController::start() {
  // The level is treated as a fraction: 0.5 becomes 50. Off Android the -1 becomes -100, which is
  // never shown because ShowToast returns early there.
  const float level = GetBatteryLevel() * 100.0f;
  ShowToast("Battery Level: " + engine::reflect::formatNumber(level) + "%");
}

float BroadcastReceiverController::GetBatteryLevel() {
  // -1 lies outside the 0 to 1 range of a fraction, so callers can tell "no reading" from an empty
  // battery.
  if (!onAndroid()) return -1.0f;
  const device::AndroidJavaObject activity = currentActivity();
  const device::AndroidJavaObject battery(kBatteryClass);
  return battery.call<float>("GetBatteryPct", activity);
}

void BroadcastReceiverController::ShowToast(std::string msg) {
  // Must come before currentActivity(), which needs the Java side.
  if (!onAndroid()) return;
  const device::AndroidJavaObject activity = currentActivity();
  const device::AndroidJavaObject alert(kAlertClass);
  alert.call("PrintString", activity, msg);
}

// Registers the two operations by name during static initialisation; no fields are registered.
static const bool registered = engine::reflect::type<BroadcastReceiverController>("BroadcastReceiverController")
                                   .op("GetBatteryLevel", &BroadcastReceiverController::GetBatteryLevel)
                                   .op("ShowToast", &BroadcastReceiverController::ShowToast)
                                   .done();
