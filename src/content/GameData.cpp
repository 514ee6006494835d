#include "content/GameData.h"

#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace {

// The catalogue every data folder holds: a folder without it is not the game's.
constexpr const char* kMarker = "levels.json";

// The folder chosen for this process: named by a front end, or found; empty until first asked.
std::string& chosen() {
  static std::string dir;
  return dir;
}

}  // namespace

void GameData::useRoot(std::string dir) { chosen() = std::move(dir); }

const std::string& GameData::root() {
  std::string& dir = chosen();
  if (dir.empty()) dir = found();
  return dir;
}

std::string GameData::path(std::string_view file) { return (fs::path(root()) / file).string(); }

std::string GameData::found() {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  const fs::path bin = ec ? fs::current_path(ec) : program.parent_path();
  for (const fs::path& dir : {bin / "data", bin.parent_path() / "share" / "salon"})
    if (fs::is_regular_file(dir / kMarker, ec)) return dir.lexically_normal().string();
  engine::Log::error("Salon: no game data beside " + bin.string() + " (data/) nor in " +
                     (bin.parent_path() / "share" / "salon").string() + "; name the folder with --data-root DIR");
  return (bin / "data").string();
}
