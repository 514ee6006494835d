#pragma once
#include <string>
#include <string_view>

namespace engine {

// Names of the copies a store keeps of its own file when it must set it aside or copy it:
// `<file>.<word>-YYYYMMDD-HHMMSS`, with "-N" when that second is taken, and the database's
// side files after it. Only names of exactly this shape are the game's: a player's own
// `prefs.db.damaged-keep-me` is not one.
class SetAside {
public:
  // A free name next to `path` for a copy of kind `word` ("damaged", "bad-rows"), stamped
  // with the local time; neither it nor its "-wal" is taken.
  static std::string freePath(const std::string& path, std::string_view word);
  // True when `name` (a file name, no folder) is a copy of file `base` that freePath could
  // have made, or one of its side files ("-wal", "-shm", "-journal").
  static bool isCopyName(std::string_view name, std::string_view base);
};

}  // namespace engine
