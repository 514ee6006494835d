/*
 * Measures start-up time with a static timer that runs until start stops it. The same message goes
 * to the log and to a file that is overwritten on each run. Without a data folder, only the log
 * gets it.
 */
#include "frontend/stopwatch.h"

#include <filesystem>
#include <fstream>

#include "platform/device/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"

// Started while the process sets up, before main and before the first scene.
device::Stopwatch stopwatch::stopwatch_ = device::Stopwatch::startNew();
const std::string stopwatch::logFilePath = "StartTimeLog.txt";

void stopwatch::start() {
  engine::Log::debug("isme_aya_stop");
  stopwatch_.stop();
  const std::string message = "Application Start Time: " + std::to_string(stopwatch_.elapsedMilliseconds()) + " ms";
  engine::Log::debug(message);

  const std::string& folder = device::Application::persistentDataPath();
  if (folder.empty()) {
    engine::Log::error("stopwatch: no data folder; " + logFilePath + " not written");
    return;
  }
  const std::filesystem::path file = std::filesystem::path(folder) / logFilePath;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << message;
  // Closing before the test flushes the text, so a write that fails at that point also shows in
  // the stream's state.
  out.close();
  if (!out) engine::Log::error("stopwatch: could not write " + file.string());
}

static const bool registered = engine::reflect::type<stopwatch>("stopwatch").done();
