/*
 * Tells the game's own files from others by name, and clears the former out of a folder for a
 * fresh start. freshStart first sorts the entries with isGameFile, then deletes the matches and
 * logs the names it kept.
 */
#include "content/DataFolder.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "frontend/stopwatch.h"
#include "platform/engine/Log.h"

namespace fs = std::filesystem;
using engine::Log;

bool DataFolder::isGameFile(std::string_view name) {
  const std::string_view log = kLog;
  for (const std::string_view database : {std::string_view(kStore), std::string_view(kAnalytics)}) {
    if (!name.starts_with(database)) continue;
    // What follows the database name decides: nothing, an SQLite side file's ending, or a
    // ".damaged" ending with anything after it. Other endings are not the game's.
    const std::string_view rest = name.substr(database.size());
    return rest.empty() || rest == "-wal" || rest == "-shm" || rest == "-journal" || rest.starts_with(".damaged");
  }
  // Crash reports: "crash-" + time + "-" + process + ".txt".
  if (name.starts_with("crash-") && name.ends_with(".txt")) return true;
  return name == log || name == kRemoteCache || name == std::string(kRemoteCache) + ".tmp" || name == std::string(kLog) + ".1" || name == stopwatch::logFilePath;
}

void DataFolder::freshStart(const std::string& dir) {
  std::error_code ec;
  // Paths are gathered first and removed after the loop, so the folder does not change while it is
  // being listed.
  std::vector<fs::path> ours;
  std::string kept;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    std::error_code typeError;
    // A folder is kept even when its name matches a game file.
    if (isGameFile(name) && !entry.is_directory(typeError))
      ours.push_back(entry.path());
    else
      kept += (kept.empty() ? "" : ", ") + name;
  }
  if (ec) Log::error("Salon: could not look into " + dir + " for a fresh start: " + ec.message());
  for (const fs::path& path : ours) {
    std::error_code removeError;
    fs::remove(path, removeError);
    // One file that cannot be removed is logged, and the rest are still tried.
    if (removeError) Log::error("Salon: could not remove " + path.string() + ": " + removeError.message());
  }
  if (!kept.empty()) Log::info("Salon: fresh start in " + dir + " kept what the game did not write: " + kept);
}
