// The preferences store's open path on an arbitrary store file: it must never crash, always
// end with a store that reads and writes, and keep a damaged file (set aside, unchanged), a
// file it cannot write (set aside, its values carried over) and a file with unreadable rows
// (a copy kept, unchanged, the good rows loaded). The corpus holds one of each.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace fs = std::filesystem;

namespace {

// Fails the run with a message.
[[noreturn]] void unsound(const char* what) {
  std::fprintf(stderr, "PrefsOpenFuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // In memory where the system offers it: a store's every save waits for the disk.
  static const fs::path dir = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) / ("prefs-fuzz-" + std::to_string(::getpid()));
  engine::Log::setEcho(false);
  engine::Prefs& prefs = engine::Prefs::instance();
  prefs.resetForTests();
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path path = dir / "prefs.db";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

  if (!prefs.open(path.string())) unsound("a store file that was set aside left no fresh store");
  // Every kind reads without harm; a write lands.
  (void)prefs.getInt("cash");
  (void)prefs.getFloat("SoundVolume", 1.0f);
  (void)prefs.getString("LastTime");
  prefs.setInt("fuzz", 7);
  if (prefs.getInt("fuzz") != 7) unsound("a write did not read back");
  prefs.close();

  // A damaged file is never lost: any copy set aside or kept is the file as it was.
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const bool copy = name.find(".damaged-") != std::string::npos || name.find(".bad-rows-") != std::string::npos;
    if (!copy || name.ends_with("-wal") || name.ends_with("-journal") || name.ends_with("-shm")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string aside{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (aside != std::string(reinterpret_cast<const char*>(data), size)) unsound("the damaged file set aside changed");
  }
  // What was written and closed is there on the next start.
  prefs.resetForTests();
  if (!prefs.open(path.string()) || prefs.getInt("fuzz") != 7) unsound("a saved write was lost");
  prefs.resetForTests();
  return 0;
}
