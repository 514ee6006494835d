#pragma once
#include <cstddef>
#include <cstdio>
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
// open, and into a bounded in-memory ring that tests and the simulator read back. The file
// is written in blocks: an error, flush(), closing the file and a crash write out what is
// held. Past its size limit the file becomes its one predecessor (".1") and starts again.
class Log {
public:
  static void debug(std::string_view text) { write(LogLevel::Debug, text); }
  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  static void write(LogLevel level, std::string_view text);

  // A copy of the lines still held in the ring, oldest first.
  static std::vector<LogLine> lines();
  // Serial number the next line will get.
  static std::size_t nextSerial();
  // True when a line containing `needle` was written with serial >= `since`.
  static bool contains(std::string_view needle, std::size_t since = 0);
  static void clear();

  static void setEcho(bool toStderr);           // stderr copy on or off
  static void setMinimumEcho(LogLevel level);    // lowest level copied to stderr
  // Appends every line to this file from now on; writes out and closes any file before.
  static void openFile(const std::string& path);
  // Writes out what is held and closes the file.
  static void closeFile();
  // Writes out what is held for the file (pause, quit).
  static void flush();
  // What a fatal signal's handler calls: writes out what is held without taking the lock,
  // using only calls a signal handler may make.
  static void flushForCrash();
  // Size past which the file is rotated, bytes.
  static void setFileLimit(std::size_t bytes);
  static void setCapacity(std::size_t lines);    // size of the in-memory ring
};

}  // namespace engine
