// The simulator's script reader on arbitrary scripts, played against the real game: it must
// never crash, and it ends with 0, 1 or 2 like salon-sim. Runs and frames longer than a few
// seconds are cut short so that each input stays quick; every other line is played as given.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "sim/SimOptions.h"
#include "sim/SimRunner.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMostLines = 40;  // lines of one input played

// The script with long waits shortened: `run` keeps three digits, `frames` two.
std::string quick(const std::string& script) {
  std::istringstream in(script);
  std::string line, out;
  for (std::size_t n = 0; n < kMostLines && std::getline(in, line); ++n) {
    const std::size_t start = line.find_first_not_of(" \t");
    const std::string_view text = start == std::string::npos ? std::string_view() : std::string_view(line).substr(start);
    const std::size_t most = text.starts_with("run") ? 7 : text.starts_with("frames") ? 9 : line.size();
    if (line.size() > start + most) line.resize(start + most);
    out += line + "\n";
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // In memory where the system offers it: a store's every save waits for the disk.
  static const fs::path dir = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) / ("sim-fuzz-" + std::to_string(::getpid()));
  engine::Log::setEcho(false);
  engine::Prefs::instance().resetForTests();
  std::string error;
  // At one frame a second the longest wait left, `run 999`, is 999 frames.
  const auto options = SimOptions::parse({"--fresh", "--data-dir", dir.string(), "--fps", "1"}, error);
  if (!options) {
    std::fprintf(stderr, "SimScriptFuzz: %s\n", error.c_str());
    std::abort();
  }
  SimRunner runner(*options);
  std::istringstream script(quick(std::string(reinterpret_cast<const char*>(data), size)));
  std::ostringstream out, err;
  const int code = runner.run(script, out, err);
  if (code < 0 || code > 2) {
    std::fprintf(stderr, "SimScriptFuzz: exit code %d\n", code);
    std::abort();
  }
  engine::Prefs::instance().resetForTests();
  return 0;
}
