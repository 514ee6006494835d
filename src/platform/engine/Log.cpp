#include "platform/engine/Log.h"

#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::deque<LogLine> ring;
  std::size_t capacity = 1 << 16;  // lines kept: minutes of play at a line a frame
  std::size_t serial = 0;
  bool echo = true;
  LogLevel minimumEcho = LogLevel::Info;
  std::FILE* file = nullptr;
};

LogState& state() {
  static LogState s;
  return s;
}

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.echo && level >= s.minimumEcho)
    std::fprintf(stderr, "[%s] %.*s\n", prefix(level), int(text.size()), text.data());
  if (s.file) {
    std::fprintf(s.file, "[%s] %.*s\n", prefix(level), int(text.size()), text.data());
    std::fflush(s.file);
  }
  s.ring.push_back(LogLine{level, std::string(text), s.serial++});
  while (s.ring.size() > s.capacity) s.ring.pop_front();
}

const std::deque<LogLine>& Log::lines() { return state().ring; }

std::size_t Log::nextSerial() { return state().serial; }

bool Log::contains(std::string_view needle, std::size_t since) {
  std::lock_guard lock(state().mutex);
  for (const LogLine& line : state().ring)
    if (line.serial >= since && line.text.find(needle) != std::string::npos) return true;
  return false;
}

void Log::clear() {
  std::lock_guard lock(state().mutex);
  state().ring.clear();
}

void Log::setEcho(bool toStderr) { state().echo = toStderr; }

void Log::setMinimumEcho(LogLevel level) { state().minimumEcho = level; }

void Log::openFile(const std::string& path) {
  closeFile();
  state().file = std::fopen(path.c_str(), "a");
}

void Log::closeFile() {
  if (state().file) std::fclose(state().file);
  state().file = nullptr;
}

void Log::setCapacity(std::size_t lines) {
  LogState& s = state();
  s.capacity = lines == 0 ? 1 : lines;
  while (s.ring.size() > s.capacity) s.ring.pop_front();
}

}  // namespace engine
