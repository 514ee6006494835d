// The crash reports' listing and the fresh start on an arbitrary data folder: names of files,
// folders and links (one a line: 'f', 'd' or 'l', then the name; "crash/" puts it in the
// reports' folder). Only the reporter's own names are listed as reports, and a fresh start
// removes exactly the game's names and nothing else.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/DataFolder.h"
#include "platform/engine/Log.h"
#include "platform/services/FileCrashReporter.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void unsound(const std::string& what) {
  std::fprintf(stderr, "CrashListingFuzz: %s\n", what.c_str());
  std::abort();
}

// One thing made in the folder.
struct Made {
  fs::path path;  // where
  char kind;      // 'f' file, 'd' folder, 'l' link
  bool inCrash;   // inside the reports' folder
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                              ("crash-listing-fuzz-" + std::to_string(::getpid()));
  engine::Log::setEcho(false);
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path crash = dir / services::FileCrashReporter::kFolder;

  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  std::vector<Made> made;
  for (int n = 0; n < 40 && std::getline(lines, line); ++n) {
    if (line.size() < 2) continue;
    const char kind = line[0];
    std::string name = line.substr(1);
    const bool inCrash = name.starts_with("crash/");
    if (inCrash) name = name.substr(6);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos || name.size() > 200 || (kind != 'f' && kind != 'd' && kind != 'l'))
      continue;
    if (!inCrash && name == services::FileCrashReporter::kFolder) continue;  // the folder itself is made below
    const fs::path path = (inCrash ? crash : dir) / name;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) continue;
    fs::create_directories(path.parent_path(), ec);
    if (kind == 'f') std::ofstream(path) << "x";
    if (kind == 'd') fs::create_directory(path, ec);
    if (kind == 'l') fs::create_symlink("/dev/zero", path, ec);
    if (fs::exists(fs::symlink_status(path, ec))) made.push_back({path, kind, inCrash});
  }

  for (const std::string& report : services::FileCrashReporter::reportsIn(dir.string())) {
    const fs::path p(report);
    if (p.parent_path() != crash || !services::FileCrashReporter::isReportName(p.filename().string()) ||
        !fs::is_regular_file(p))
      unsound("listed as a report: " + report);
  }

  DataFolder::freshStart(dir.string());
  for (const Made& m : made) {
    const std::string name = m.path.filename().string();
    const bool ours = m.kind != 'd' && (m.inCrash ? services::FileCrashReporter::isReportName(name) : DataFolder::isGameFile(name));
    std::error_code ec;
    const bool there = fs::exists(fs::symlink_status(m.path, ec));
    if (ours && there) unsound("a file of the game stayed: " + m.path.string());
    if (!ours && there != true) unsound("a player's entry was removed: " + m.path.string());
  }
  fs::remove_all(dir);
  return 0;
}
