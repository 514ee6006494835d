#include "platform/engine/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

bool BoundedFile::read(const std::string& path, std::size_t maxBytes, std::string& text, std::string& why) {
  text.clear();
  // Non-blocking, so that a pipe put in the file's place between the look and the open cannot
  // hold the open itself; the type is then checked on what was opened.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    why = path + " is not a regular file";
    return false;
  }
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    ::close(fd);
    why = path + " is " + std::to_string(info.st_size) + " bytes, more than " + std::to_string(maxBytes);
    return false;
  }
  // Read one byte past the limit at most: a file that grew since its size was looked at is caught too.
  text.resize(std::size_t(info.st_size) + 1 <= maxBytes ? std::size_t(info.st_size) + 1 : maxBytes + 1);
  std::size_t used = 0;
  while (used < text.size()) {
    const ssize_t n = ::read(fd, text.data() + used, text.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "cannot read " + path + ": " + std::strerror(errno);
      ::close(fd);
      text.clear();
      return false;
    }
    if (n == 0) break;
    used += std::size_t(n);
    if (used == text.size() && used <= maxBytes) text.resize(std::min(maxBytes + 1, text.size() * 2));
  }
  ::close(fd);
  if (used > maxBytes) {
    why = path + " holds more than " + std::to_string(maxBytes) + " bytes";
    text.clear();
    return false;
  }
  text.resize(used);
  return true;
}

}  // namespace engine
