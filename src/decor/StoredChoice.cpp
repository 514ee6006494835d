#include "decor/StoredChoice.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace decor {

int storedChoice(std::string_view key, std::size_t count, std::string_view reader) {
  const int stored = engine::Prefs::instance().getInt(key);
  if (stored >= 0 && std::size_t(stored) < count) return stored;
  engine::Log::error(std::string(reader) + ": stored \"" + std::string(key) + "\" = " + std::to_string(stored) +
                     " is outside its " + std::to_string(count) + " items; showing item 0");
  // Item 0 becomes the choice, so the next reader finds it without another line.
  if (count > 0) engine::Prefs::instance().setInt(key, 0);
  return 0;
}

}  // namespace decor
