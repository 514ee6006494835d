#pragma once
#include <string>

#include "platform/engine/Component.h"

// Reaches the game's Android plug-in: reads the battery charge when its scene starts and
// shows it as a short notice. Off Android both calls fall back without touching the plug-in.
class BroadcastReceiverController : public engine::Behaviour {
public:
  // Shows "Battery Level: N%".
  void start() override;
  // The battery charge from 0 to 1, or -1 when not on Android.
  float GetBatteryLevel();
  // Shows `msg` as a short notice on Android; nothing elsewhere.
  void ShowToast(std::string msg);
};
