#pragma once
#include <cstddef>
#include <string>

namespace engine {

// Reads a data file whole, but only a regular file and only up to a limit: a pipe in its
// place never hangs the start, a link to an endless device never fills the memory.
class BoundedFile {
public:
  // Puts the file's bytes in `text`; false with `why` set (naming the path) when it is not a
  // regular file, cannot be read or holds more than `maxBytes`.
  static bool read(const std::string& path, std::size_t maxBytes, std::string& text, std::string& why);
};

}  // namespace engine
