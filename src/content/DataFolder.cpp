/*
 * Decides by name which files belong to the game and deletes those for a fresh start. freshStart()
 * sorts the folder's entries into files to remove, the crash reports' folder and everything else,
 * and only then deletes. The crash folder gets the same treatment with the reporter's own name
 * test. Failures are logged and the rest of the clean-up goes on.
 */
#include "content/DataFolder.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "frontend/stopwatch.h"
#include "platform/engine/Log.h"
#include "platform/engine/SetAside.h"
#include "platform/services/FileCrashReporter.h"

namespace fs = std::filesystem;
using engine::Log;

namespace {

// True for "crash-<seconds>-<process>.txt", the name earlier builds gave a report beside the store.
bool isEarlierCrashReport(std::string_view name) {
  if (!name.starts_with("crash-") || !name.ends_with(".txt")) return false;
  // Ten is "crash-" (6) plus ".txt" (4): "crash-17-42.txt" has 15 characters, and the 5 from
  // position 6 are "17-42". The two checks above guarantee at least ten characters, so the
  // subtraction cannot wrap.
  name = name.substr(6, name.size() - 10);
  const std::size_t dash = name.find('-');
  const auto number = [](std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // The split is at the first dash, so "1-2-3" fails on its second part, "2-3".
  return dash != std::string_view::npos && number(name.substr(0, dash)) && number(name.substr(dash + 1));
}

// True when `entry` is a plain file or a link, never a folder (a link is removed, not followed).
bool isFileEntry(const fs::directory_entry& entry) {
  std::error_code ec;
  // symlink_status looks at the link itself; status would report the link's target, and a link to
  // a folder would count as a folder.
  const fs::file_status status = entry.symlink_status(ec);
  return !ec && (fs::is_regular_file(status) || fs::is_symlink(status));
}

// Removes `path`, logging a failure.
void removeLogged(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) Log::error("Salon: could not remove " + path.string() + ": " + ec.message());
}

}  // namespace

bool DataFolder::isGameFile(std::string_view name) {
  for (const std::string_view database : {std::string_view(kStore), std::string_view(kAnalytics)}) {
    if (!name.starts_with(database)) continue;
    const std::string_view rest = name.substr(database.size());
    // An exact match on the rest keeps a player's "prefs.db.bak" or "prefs.db2" out of the list.
    if (rest.empty() || rest == "-wal" || rest == "-shm" || rest == "-journal") return true;
    if (engine::SetAside::isCopyName(name, database)) return true;
  }
  // Earlier builds set a damaged analytics database aside under one fixed name.
  const std::string log = kLog, cache = kRemoteCache, earlierAside = std::string(kAnalytics) + ".damaged";
  return isEarlierCrashReport(name) || name == earlierAside || name == log || name == log + ".1" || name == cache || name == cache + ".tmp" ||
         name == stopwatch::logFilePath;
}

void DataFolder::freshStart(const std::string& dir) {
  std::error_code ec;
  // Paths are collected first and removed after the loop, so the folder does not change while it
  // is being iterated.
  std::vector<fs::path> ours;
  std::string kept;
  const auto keep = [&kept](const std::string& name) { kept += (kept.empty() ? "" : ", ") + name; };
  bool crashFolder = false;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    std::error_code typeError;
    // A link bearing the crash folder's name is not a directory by this test, so the reports
    // behind it are never entered.
    if (name == services::FileCrashReporter::kFolder && entry.symlink_status(typeError).type() == fs::file_type::directory)
      crashFolder = true;
    else if (isGameFile(name) && isFileEntry(entry))
      ours.push_back(entry.path());
    else
      keep(name);
  }
  // When the folder cannot be opened the loop above runs zero times, so nothing is removed.
  if (ec) Log::error("Salon: could not look into " + dir + " for a fresh start: " + ec.message());
  for (const fs::path& path : ours) removeLogged(path);
  if (crashFolder) {
    // The reports' folder holds only names the reporter makes; anything else in it stays, and so does the folder.
    const fs::path reports = fs::path(dir) / services::FileCrashReporter::kFolder;
    std::vector<fs::path> old;
    bool other = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(reports, ec)) {
      const std::string name = entry.path().filename().string();
      if (services::FileCrashReporter::isReportName(name) && isFileEntry(entry)) {
        old.push_back(entry.path());
      } else {
        other = true;
        keep(std::string(services::FileCrashReporter::kFolder) + "/" + name);
      }
    }
    for (const fs::path& path : old) removeLogged(path);
    // fs::remove deletes a folder only when it is empty, so the reports have to go first. One
    // foreign entry is enough to keep the folder.
    if (!other) removeLogged(reports);
  }
  if (!kept.empty()) Log::info("Salon: fresh start in " + dir + " kept what the game did not write: " + kept);
}
