#include "platform/engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <deque>
#include <mutex>

namespace engine {
namespace {

constexpr std::size_t kBufferBytes = 16 * 1024;        // held before a write
constexpr std::size_t kDefaultFileLimit = 1024 * 1024;  // a file's size before it rotates

struct LogState {
  std::mutex mutex;
  std::deque<LogLine> ring;
  std::size_t capacity = 1 << 16;  // lines kept: minutes of play at a line a frame
  std::size_t serial = 0;
  bool echo = true;
  LogLevel minimumEcho = LogLevel::Info;
  int fd = -1;                            // the open log file, -1 for none
  std::string path;                       // its name
  std::size_t fileBytes = 0;              // its size, held lines included
  std::size_t fileLimit = kDefaultFileLimit;  // size past which it rotates
  char buffer[kBufferBytes] = {};         // lines not yet written
  std::size_t buffered = 0;               // bytes used in buffer

  // Writes out what is held and closes the file as the process ends.
  ~LogState();
};

LogState& state() {
  static LogState s;
  return s;
}

// The state a crash handler writes out; set once a file has been opened.
LogState* crashState = nullptr;

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Error: return "error";
  }
  return "info";
}

// Writes all of `bytes` to `fd`, retrying short writes; uses only what a signal handler may.
void writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    size -= std::size_t(n);
  }
}

// Writes out the held lines.
void drain(LogState& s) {
  if (s.fd >= 0 && s.buffered > 0) writeAll(s.fd, s.buffer, s.buffered);
  s.buffered = 0;
}

// Opens `s.path` for appending and learns its size.
void openPath(LogState& s) {
  s.fd = ::open(s.path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  struct stat st {};
  s.fileBytes = s.fd >= 0 && ::fstat(s.fd, &st) == 0 ? std::size_t(st.st_size) : 0;
}

// The file becomes its predecessor and a new one starts.
void rotate(LogState& s) {
  drain(s);
  if (s.fd >= 0) ::close(s.fd);
  ::rename(s.path.c_str(), (s.path + ".1").c_str());
  openPath(s);
}

// Adds one line to the file's buffer, writing out when full, on errors and past the limit.
void toFile(LogState& s, LogLevel level, std::string_view text) {
  if (s.fd < 0) return;
  const char* tag = prefix(level);
  const std::size_t size = std::strlen(tag) + text.size() + 4;  // "[tag] text\n"
  if (s.buffered + size > kBufferBytes) drain(s);
  if (size > kBufferBytes) {
    const std::string line = std::string("[") + tag + "] " + std::string(text) + "\n";
    writeAll(s.fd, line.data(), line.size());
  } else {
    char* out = s.buffer + s.buffered;
    *out++ = '[';
    std::memcpy(out, tag, std::strlen(tag));
    out += std::strlen(tag);
    *out++ = ']';
    *out++ = ' ';
    std::memcpy(out, text.data(), text.size());
    out += text.size();
    *out = '\n';
    s.buffered += size;
  }
  s.fileBytes += size;
  if (level == LogLevel::Error) drain(s);
  if (s.fileBytes > s.fileLimit) rotate(s);
}

// A fatal signal: write out what is held, then let the signal do what it did before.
void onCrash(int signal) {
  Log::flushForCrash();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Makes the fatal signals write out the log first; once per process.
void installCrashFlush(LogState& s) {
  if (crashState) return;
  crashState = &s;
  for (const int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL) continue;  // someone else's
    struct sigaction action {};
    action.sa_handler = &onCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signal, &action, nullptr);
  }
}

LogState::~LogState() {
  drain(*this);
  if (fd >= 0) ::close(fd);
  fd = -1;
  crashState = nullptr;
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.echo && level >= s.minimumEcho)
    std::fprintf(stderr, "[%s] %.*s\n", prefix(level), int(text.size()), text.data());
  toFile(s, level, text);
  s.ring.push_back(LogLine{level, std::string(text), s.serial++});
  while (s.ring.size() > s.capacity) s.ring.pop_front();
}

std::vector<LogLine> Log::lines() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  return {s.ring.begin(), s.ring.end()};
}

std::size_t Log::nextSerial() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  return s.serial;
}

bool Log::contains(std::string_view needle, std::size_t since) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  for (const LogLine& line : s.ring)
    if (line.serial >= since && line.text.find(needle) != std::string::npos) return true;
  return false;
}

void Log::clear() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.ring.clear();
}

void Log::setEcho(bool toStderr) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.echo = toStderr;
}

void Log::setMinimumEcho(LogLevel level) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.minimumEcho = level;
}

void Log::openFile(const std::string& path) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  drain(s);
  if (s.fd >= 0) ::close(s.fd);
  s.path = path;
  openPath(s);
  if (s.fd >= 0 && s.fileBytes > s.fileLimit) rotate(s);
  installCrashFlush(s);
}

void Log::closeFile() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  drain(s);
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
}

void Log::flush() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  drain(s);
}

void Log::flushForCrash() {
  if (LogState* s = crashState) drain(*s);
}

void Log::setFileLimit(std::size_t bytes) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.fileLimit = bytes;
}

void Log::setCapacity(std::size_t lines) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.capacity = lines == 0 ? 1 : lines;
  while (s.ring.size() > s.capacity) s.ring.pop_front();
}

}  // namespace engine
