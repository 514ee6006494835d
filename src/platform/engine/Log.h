#pragma once
#include <cstddef>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Error };

// One captured log line.
struct LogLine {
  LogLevel level = LogLevel::Info;  // severity
  std::string text;                 // the message as written
  std::size_t serial = 0;           // running number, for "seen since" checks
};

// The engine log: every line goes to stderr (unless muted), to the log file when one is
// open, and into a bounded in-memory ring that tests and the simulator read back.
class Log {
public:
  static void debug(std::string_view text) { write(LogLevel::Debug, text); }
  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  static void write(LogLevel level, std::string_view text);

  // Lines still held in the ring, oldest first.
  static const std::deque<LogLine>& lines();
  // Serial number the next line will get.
  static std::size_t nextSerial();
  // True when a line containing `needle` was written with serial >= `since`.
  static bool contains(std::string_view needle, std::size_t since = 0);
  static void clear();

  static void setEcho(bool toStderr);           // stderr copy on or off
  static void setMinimumEcho(LogLevel level);    // lowest level copied to stderr
  static void openFile(const std::string& path); // append every line to this file
  static void closeFile();
  static void setCapacity(std::size_t lines);    // size of the in-memory ring
};

}  // namespace engine
