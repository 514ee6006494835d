#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// The crash-reporting service: breadcrumb lines kept for the next crash report.
class CrashReporter {
public:
  virtual ~CrashReporter() = default;
  // Writes one breadcrumb line.
  virtual void log(std::string_view line) = 0;
  // Reports uncaught errors as fatal from now on.
  virtual void setCrashCollection(bool enabled) = 0;
  // Breadcrumbs written since start (the ring keeps only the latest).
  virtual std::size_t written() const = 0;
  // The breadcrumbs still in the ring, oldest first.
  virtual std::vector<std::string> recent() const = 0;

  // The process's crash reporter (an in-memory one until a front end installs another).
  static CrashReporter& instance();
  static void install(std::unique_ptr<CrashReporter> reporter);
};

// Keeps the latest breadcrumbs in a bounded ring; writes them to a file on a fatal error.
class MemoryCrashReporter final : public CrashReporter {
public:
  explicit MemoryCrashReporter(std::size_t capacity = 256) : capacity_(capacity) {}
  void log(std::string_view line) override;
  void setCrashCollection(bool enabled) override { collecting_ = enabled; }

  const std::deque<std::string>& crumbs() const { return crumbs_; }
  std::size_t written() const override { return written_; }
  std::vector<std::string> recent() const override { return {crumbs_.begin(), crumbs_.end()}; }
  bool collecting() const { return collecting_; }
  // Writes the ring, oldest first, to `path`; false when the file cannot be written.
  bool writeReport(const std::string& path) const;

private:
  std::size_t capacity_ = 256;    // breadcrumbs kept
  std::deque<std::string> crumbs_;  // newest last
  std::size_t written_ = 0;       // breadcrumbs written since start
  bool collecting_ = false;       // fatal reporting switched on
};

}  // namespace services

// The game's breadcrumb call: "UpdateScore_3", "AllToolsOff_1", ...
inline void crumb(std::string_view line) { services::CrashReporter::instance().log(line); }
