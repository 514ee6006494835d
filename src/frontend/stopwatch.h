#pragma once
#include <string>

#include "platform/device/Stopwatch.h"
#include "platform/engine/Component.h"

// The start-up timer: how long the application took from its process start to this
// component's first frame, logged and written to "StartTimeLog.txt" in the data folder.
class stopwatch : public engine::Behaviour {
public:
  static device::Stopwatch stopwatch_;  // runs from the process start until the first report
  static const std::string logFilePath;  // "StartTimeLog.txt", inside the data folder

  // Stops the timer and reports the start-up time.
  void start() override;
};
