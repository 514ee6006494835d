/*
 * Holds the process's crash reporter and implements the in-memory one, whose log feeds a bounded
 * queue that writeReport dumps one line each.
 */
#include "platform/services/CrashReporter.h"

#include <fstream>

namespace services {
namespace {
std::unique_ptr<CrashReporter>& slot() {
  static std::unique_ptr<CrashReporter> reporter = std::make_unique<MemoryCrashReporter>();
  return reporter;
}
}  // namespace

CrashReporter& CrashReporter::instance() { return *slot(); }

void CrashReporter::install(std::unique_ptr<CrashReporter> reporter) {
  if (reporter) slot() = std::move(reporter);
}

void MemoryCrashReporter::log(std::string_view line) {
  crumbs_.emplace_back(line);
  // This total is never reduced by trimming, so it can exceed the number of lines held.
  ++written_;
  while (crumbs_.size() > capacity_) crumbs_.pop_front();
}

bool MemoryCrashReporter::writeReport(const std::string& path) const {
  // Truncating replaces an earlier report at the same path.
  std::ofstream out(path, std::ios::trunc);
  if (!out) return false;
  for (const std::string& c : crumbs_) out << c << '\n';
  return bool(out);
}

}  // namespace services
