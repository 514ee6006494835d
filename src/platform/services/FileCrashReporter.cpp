/*
 * Turns a fatal signal or an uncaught exception into a text report holding the fault and the
 * latest breadcrumbs. The constructor prepares the report path in advance, claims the process-wide
 * slot g_reporter and then installs the signal and terminate handlers. log() fills a ring by
 * serial number, and recent() and writeReport() read it back with the same arithmetic. Both
 * handlers share g_reported, so the SIGABRT that follows a reported exception does not overwrite
 * its report. The destructor undoes the installation only for the reporter that holds the slot.
 */
#include "platform/services/FileCrashReporter.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <system_error>
#include <typeinfo>

#include "platform/engine/Log.h"

namespace services {
namespace {

namespace fs = std::filesystem;

// A signal's index here is also its index in g_previous, so installing and restoring must walk
// this same array.
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
constexpr std::size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];

std::atomic<const FileCrashReporter*> g_reporter{nullptr};  // the reporter that handles faults
struct sigaction g_previous[kSignalCount];                  // handlers before ours
std::terminate_handler g_previousTerminate = nullptr;       // terminate handler before ours
volatile sig_atomic_t g_reported = 0;                        // a report of this fault is written
alignas(16) char g_altStack[64 * 1024];                      // handlers run here: a stack overflow still reports
char g_exceptionLine[512];                                   // the uncaught exception, as one line

const char* signalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
  }
  return "signal";
}

// Appends `text` to a fixed buffer, cut at its end (async-signal-safe).
void append(char* buffer, std::size_t size, std::size_t& used, const char* text) {
  while (*text && used + 1 < size) buffer[used++] = *text++;
  // `used` stops at size - 1 at the latest, so the terminator has room. The buffer must hold at
  // least one byte.
  buffer[used] = '\0';
}

// Formats by hand because printf-style functions are not async-signal-safe. Digits come out lowest
// first and are then reversed: 139 is collected as 9, 3, 1. The do loop runs at least once, so
// zero prints as "0".
void appendNumber(char* buffer, std::size_t size, std::size_t& used, long value) {
  char digits[24];
  int n = 0;
  unsigned long v = value < 0 ? static_cast<unsigned long>(-value) : static_cast<unsigned long>(value);
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v && n < 23);
  if (value < 0) digits[n++] = '-';
  char text[24];
  for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
  text[n] = '\0';
  append(buffer, size, used, text);
}

// Writes all of `size` bytes, retrying on interruption (async-signal-safe).
void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    // Any other failure gives up quietly, since a fault handler has nobody to hand an error to.
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void onSignal(int sig, siginfo_t* info, void*) {
  const int savedErrno = errno;
  const FileCrashReporter* reporter = g_reporter.load();
  if (reporter && !g_reported) {
    // Set before the report is written: if writing it raises a different handled signal, the
    // nested handler skips the report and goes on to die instead of recursing.
    g_reported = 1;
    char line[128];
    std::size_t used = 0;
    append(line, sizeof line, used, "Fatal signal ");
    append(line, sizeof line, used, signalName(sig));
    append(line, sizeof line, used, " (");
    appendNumber(line, sizeof line, used, sig);
    append(line, sizeof line, used, ") at address 0x");
    const auto address = reinterpret_cast<unsigned long>(info ? info->si_addr : nullptr);
    char hex[17];
    // Sixteen digits, highest first, with leading zeros: i = 15 shifts by 60 bits and i = 0 by
    // none, so address 16 prints as 0000000000000010.
    for (int i = 15; i >= 0; --i) hex[15 - i] = "0123456789abcdef"[(address >> (i * 4)) & 0xf];
    hex[16] = '\0';
    append(line, sizeof line, used, hex);
    reporter->writeReport(line);
  }
  engine::Log::flushForCrash();  // the log's last lines reach its file too
  // Die of the same signal as the process would have without us.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(sig, &fallback, nullptr);
  errno = savedErrno;
  // The signal is blocked while its own handler runs, so this one stays pending and takes the
  // default action once the handler returns.
  raise(sig);
}

// An uncaught exception: with collection on it is reported as fatal with its message;
// otherwise the abort that follows is reported as a fatal signal.
void onTerminate() {
  const FileCrashReporter* reporter = g_reporter.load();
  if (reporter && reporter->collecting() && !g_reported) {
    g_reported = 1;
    std::size_t used = 0;
    append(g_exceptionLine, sizeof g_exceptionLine, used, "Fatal uncaught exception");
    // Null when terminate was called with no exception in flight; the line then stays as it is.
    if (const std::exception_ptr current = std::current_exception()) {
      try {
        // Throwing it again is how the handler gets at the type: a std::exception adds its what(),
        // cut to the buffer, and anything else only a note.
        std::rethrow_exception(current);
      } catch (const std::exception& e) {
        append(g_exceptionLine, sizeof g_exceptionLine, used, ": ");
        append(g_exceptionLine, sizeof g_exceptionLine, used, e.what());
      } catch (...) {
        append(g_exceptionLine, sizeof g_exceptionLine, used, " of an unknown type");
      }
    }
    reporter->writeReport(g_exceptionLine);
  }
  // Falls through to abort() when there is no earlier handler or it returns. The SIGABRT then
  // reaches onSignal(), which sees g_reported set and only flushes the log before dying.
  if (g_previousTerminate) g_previousTerminate();
  std::abort();
}

}  // namespace

FileCrashReporter::FileCrashReporter(const std::string& folder) {
  const fs::path reports = fs::path(folder) / kFolder;
  // Sorted oldest first, so back() below is the latest report.
  const std::vector<std::string> earlier = reportsIn(folder);
  if (!earlier.empty()) {
    engine::Log::error(earlier.size() == 1
                           ? "CrashReporter: a crash report of an earlier run is kept at " + earlier.back()
                           : "CrashReporter: " + std::to_string(earlier.size()) + " crash reports of earlier runs are kept in " +
                                 reports.string() + "; the latest is " + earlier.back());
  }
  // A failure here is not reported: writeReport() then cannot open its file and returns without
  // writing.
  std::error_code ec;
  fs::create_directories(reports, ec);
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32] = {};
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  // Built now and stored, because the handlers must not allocate. The process id keeps two runs
  // started in the same second apart.
  reportPath_ = (reports / ("crash-" + std::string(stamp) + "-" + std::to_string(::getpid()) + ".txt")).string();

  const FileCrashReporter* none = nullptr;
  // Claims the slot only if it is empty, and before any handler is installed, so a fault right
  // afterwards already finds its reporter. A reporter that loses here still fills its ring.
  if (!g_reporter.compare_exchange_strong(none, this)) {
    engine::Log::error("CrashReporter: another reporter already handles faults; this one only keeps breadcrumbs");
    return;
  }
  // A reporter built after an earlier one was destroyed may report again.
  g_reported = 0;
  stack_t stack{};
  stack.ss_sp = g_altStack;
  stack.ss_size = sizeof g_altStack;
  // SA_ONSTACK below has an effect on a thread only once that thread has registered such a stack;
  // this registers it for the constructing thread.
  sigaltstack(&stack, nullptr);
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    struct sigaction action {};
    action.sa_sigaction = onSignal;
    // SA_SIGINFO selects the three-argument handler, which is where the fault address comes from.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(kSignals[i], &action, &g_previous[i]);
  }
  g_previousTerminate = std::set_terminate(onTerminate);
}

FileCrashReporter::~FileCrashReporter() {
  // A reporter that never got the slot installed nothing, so it must not touch the handlers of the
  // one that did.
  if (g_reporter.load() != this) return;
  for (std::size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
  std::set_terminate(g_previousTerminate);
  g_previousTerminate = nullptr;
  // Released last, so another reporter cannot claim the slot and install its handlers while the
  // old ones are being put back.
  g_reporter = nullptr;
}

// Expects one writer at a time, since the serial is read and stored in two separate steps. Once
// the ring is full the oldest line is overwritten: serial 256 lands in slot 0 again.
void FileCrashReporter::log(std::string_view line) {
  const std::size_t serial = written_.load(std::memory_order_relaxed);
  const std::size_t slot = serial % kLines;
  const std::size_t n = std::min(line.size(), kLineBytes);
  std::memcpy(lines_[slot], line.data(), n);
  // A length is at most kLineBytes, 160, which fits in an unsigned char.
  lengths_[slot] = static_cast<unsigned char>(n);
  // Counted last, with release order, so a reader that sees the new count also sees the bytes and
  // length stored before it.
  written_.store(serial + 1, std::memory_order_release);
}

std::vector<std::string> FileCrashReporter::recent() const {
  const std::size_t total = written_.load(std::memory_order_acquire);
  const std::size_t kept = std::min(total, kLines);
  std::vector<std::string> out;
  out.reserve(kept);
  // After 300 lines, kept is 256 and the serials run from 44 to 299: slots 44 to 255, then 0 to
  // 43.
  for (std::size_t serial = total - kept; serial < total; ++serial) {
    const std::size_t slot = serial % kLines;
    out.emplace_back(lines_[slot], lengths_[slot]);
  }
  return out;
}

std::vector<std::string> FileCrashReporter::reportsIn(const std::string& folder) {
  std::vector<std::pair<fs::file_time_type, std::string>> found;
  std::error_code ec;
  // A folder that is missing or cannot be opened sets `ec` and yields no entries, so the result is
  // an empty list.
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(folder) / kFolder, ec)) {
    std::error_code typeError;
    if (!isReportName(entry.path().filename().string()) || !entry.is_regular_file(typeError)) continue;
    std::error_code timeError;
    found.emplace_back(entry.last_write_time(timeError), entry.path().string());
  }
  // Pairs compare by time first and by path when times are equal, so the order is stable between
  // calls.
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (auto& [time, path] : found) paths.push_back(std::move(path));
  return paths;
}

// `name` is a local view that both lambdas shorten from the front, so the checks must run in the
// order of the final expression. Only the shape is tested, not whether the digits form a real
// date.
bool FileCrashReporter::isReportName(std::string_view name) {
  // Consumes `n` digits (at least one when `n` is 0, then as many as there are).
  const auto digits = [&name](std::size_t n) {
    std::size_t i = 0;
    while (i < name.size() && (n == 0 || i < n) && name[i] >= '0' && name[i] <= '9') ++i;
    if (i == 0 || (n != 0 && i != n)) return false;
    name.remove_prefix(i);
    return true;
  };
  // Consumes `text`.
  const auto take = [&name](std::string_view text) {
    if (!name.starts_with(text)) return false;
    name.remove_prefix(text.size());
    return true;
  };
  // The closing empty() rejects anything after the extension, such as ".txt.bak".
  return take("crash-") && digits(8) && take("-") && digits(6) && take("-") && digits(0) && take(".txt") && name.empty();
}

void FileCrashReporter::writeReport(const char* fault) const {
  // Truncates, so a second call in the same run replaces the first report.
  const int fd = ::open(reportPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  // Large enough for the longest line onTerminate() passes, 511 characters, plus the fixed text
  // and the count.
  char header[640];
  std::size_t used = 0;
  append(header, sizeof header, used, fault);
  append(header, sizeof header, used, "\nBreadcrumbs, oldest first (");
  const std::size_t total = written_.load(std::memory_order_acquire);
  appendNumber(header, sizeof header, used, static_cast<long>(total));
  append(header, sizeof header, used, " written in this run):\n");
  writeAll(fd, header, used);
  const std::size_t kept = total < kLines ? total : kLines;
  for (std::size_t serial = total - kept; serial < total; ++serial) {
    const std::size_t slot = serial % kLines;
    // Slots carry no terminator, so the stored length decides how much is written, held to the
    // slot's size.
    writeAll(fd, lines_[slot], std::min<std::size_t>(lengths_[slot], kLineBytes));
    writeAll(fd, "\n", 1);
  }
  ::fsync(fd);
  ::close(fd);
}

}  // namespace services
