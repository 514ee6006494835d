#pragma once
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/CrashReporter.h"

namespace services {

// Crash reporting kept on the device. Breadcrumbs go into a fixed ring of 256 lines; on a
// fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL) or, with crash collection on, an
// uncaught exception, the ring and the fault are written to a report file in the data folder
// with async-signal-safe calls only. Reports of earlier runs are kept; the start logs one
// line naming them. One reporter handles a process's faults at a time.
class FileCrashReporter final : public CrashReporter {
public:
  static constexpr std::size_t kLines = 256;      // breadcrumbs kept
  static constexpr std::size_t kLineBytes = 160;  // longest breadcrumb kept; longer ones are cut

  static constexpr const char* kFolder = "crash";  // the reports' own folder inside the data folder

  // Reports go to `folder`/crash/crash-YYYYMMDD-HHMMSS-<process id>.txt (the start time, UTC);
  // logs a line when earlier reports are there. Installs the fault handlers.
  explicit FileCrashReporter(const std::string& folder);
  // Puts the handlers that were there before back.
  ~FileCrashReporter() override;
  FileCrashReporter(const FileCrashReporter&) = delete;
  FileCrashReporter& operator=(const FileCrashReporter&) = delete;

  void log(std::string_view line) override;
  void setCrashCollection(bool enabled) override { collecting_ = enabled; }
  std::size_t written() const override { return written_.load(std::memory_order_relaxed); }
  std::vector<std::string> recent() const override;
  // True once uncaught exceptions are reported as fatal.
  bool collecting() const { return collecting_.load(); }

  // The file this run's report would be written to.
  const std::string& reportPath() const { return reportPath_; }
  // Reports of earlier runs in `folder`'s crash folder, oldest first: only files whose
  // names the reporter makes.
  static std::vector<std::string> reportsIn(const std::string& folder);
  // True for a name the reporter gives a report: "crash-YYYYMMDD-HHMMSS-PID.txt".
  static bool isReportName(std::string_view name);

  // Writes the report now, as the fault handlers do (async-signal-safe); `fault` is one line.
  void writeReport(const char* fault) const;

private:
  std::string reportPath_;                       // where this run's report goes
  char lines_[kLines][kLineBytes] = {};          // the ring, slot = serial % kLines
  unsigned char lengths_[kLines] = {};           // bytes used in each slot
  std::atomic<std::size_t> written_{0};          // breadcrumbs written since start
  std::atomic<bool> collecting_{false};          // uncaught exceptions are reported
};

}  // namespace services
