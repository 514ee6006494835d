// Crash reports: a child process leaves breadcrumbs and dies on purpose; its report must hold
// the fault and the latest 256 breadcrumbs, and the next start must say where it is.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "../TempFolder.h"
#include "platform/engine/Log.h"
#include "platform/services/FileCrashReporter.h"

using namespace services;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own. A crash test calls `crashChild` first and then looks
// in the folder, because the files there are the only thing besides the exit status that outlives
// the child.
struct CrashFolder : ::testing::Test {
  fs::path dir = uniqueTempFolder("crash");
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs `crash` in a child that first wrote 300 breadcrumbs; the signal it died of.
  int crashChild(bool collecting, const std::function<void()>& crash) {
    // The fork gives the crash a process of its own, so the test runner survives it. The reporter
    // is built only in the child, so the parent's signal handling is left alone.
    const pid_t child = fork();
    if (child == 0) {
      FileCrashReporter reporter(dir.string());
      reporter.setCrashCollection(collecting);
      // With 256 lines kept, 300 breadcrumbs push out the first 44: step_0 to step_43 are lost,
      // step_44 to step_299 stay.
      for (int i = 0; i < 300; ++i) reporter.log("step_" + std::to_string(i));
      crash();
      // Reached only if `crash` returns. `_exit` ends the child without running the parent's
      // copied exit handlers or the remaining tests, and the caller then gets 0, which matches no
      // expected signal.
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // `WTERMSIG` means something only when a signal ended the child, so a normal exit is reported
    // as 0.
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  // Returns the text of the single report. It uses EXPECT because ASSERT cannot be used in a
  // function that returns a value, so an empty list needs its own return before `front()`.
  std::string onlyReport() {
    const auto reports = FileCrashReporter::reportsIn(dir.string());
    EXPECT_EQ(reports.size(), 1u);
    if (reports.empty()) return {};
    std::ifstream in(reports.front());
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
};

// Throws where nothing catches it (a thread of its own): the test framework would catch it
// anywhere else.
void throwUncaught() {
  // An exception leaving a thread's function calls `std::terminate`, which aborts by default,
  // hence SIGABRT in the cases below. `join` keeps the caller waiting until that happens.
  std::thread([] { throw std::runtime_error("salon data went bad"); }).join();
}

}  // namespace

TEST_F(CrashFolder, EveryFatalFaultLeavesAReportWithTheLatestBreadcrumbs) {
  struct Case {
    const char* what;
    bool collecting;
    std::function<void()> crash;
    int signal;
    // The text the report must begin with; a prefix is enough.
    const char* fault;
  };
  // The last two cases crash alike and differ only in `collecting`: with it on the report opens
  // with the exception's message, with it off only with the signal.
  const Case cases[] = {
      {"segmentation fault", false, [] { raise(SIGSEGV); }, SIGSEGV, "Fatal signal SIGSEGV (11)"},
      {"bus error", false, [] { raise(SIGBUS); }, SIGBUS, "Fatal signal SIGBUS"},
      {"arithmetic fault", false, [] { raise(SIGFPE); }, SIGFPE, "Fatal signal SIGFPE"},
      {"illegal instruction", false, [] { raise(SIGILL); }, SIGILL, "Fatal signal SIGILL"},
      {"abort", false, [] { std::abort(); }, SIGABRT, "Fatal signal SIGABRT"},
      {"uncaught exception", true, [] { throwUncaught(); }, SIGABRT, "Fatal uncaught exception: salon data went bad"},
      {"uncaught exception, collection off", false, [] { throwUncaught(); }, SIGABRT, "Fatal signal SIGABRT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the folder between cases, since `onlyReport` expects exactly one report and the
    // previous case left its own.
    for (const auto& old : fs::directory_iterator(dir)) fs::remove_all(old.path());
    EXPECT_EQ(crashChild(c.collecting, c.crash), c.signal) << "the process still dies of its fault";
    const std::string report = onlyReport();
    // `rfind` with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(report.rfind(c.fault, 0), 0u) << report.substr(0, 200);
    // The newlines make these whole lines, and in order: step_44 directly followed by step_45.
    EXPECT_NE(report.find("\nstep_44\nstep_45\n"), std::string::npos);
    EXPECT_EQ(report.find("step_43\n"), std::string::npos) << "only the latest 256 are kept";
    EXPECT_NE(report.find("step_299\n"), std::string::npos);
  }
}

TEST_F(CrashFolder, TheNextStartKeepsTheReportAndSaysWhereItIs) {
  ASSERT_EQ(crashChild(false, [] { raise(SIGSEGV); }), SIGSEGV);
  const auto reports = FileCrashReporter::reportsIn(dir.string());
  ASSERT_EQ(reports.size(), 1u);
  // Taken after the crash and before the next reporter exists, so only lines logged from here on
  // are counted.
  const std::size_t since = engine::Log::nextSerial();
  {
    FileCrashReporter next(dir.string());
    // A new run writes under another name, so it cannot overwrite the report of the last one.
    EXPECT_NE(next.reportPath(), reports[0]);
  }
  EXPECT_TRUE(fs::exists(reports[0]));
  std::size_t lines = 0;
  for (const auto& line : engine::Log::lines())
    if (line.serial >= since && line.text.find("crash report") != std::string::npos) {
      ++lines;
      EXPECT_NE(line.text.find(reports[0]), std::string::npos) << line.text;
    }
  EXPECT_EQ(lines, 1u);
}

TEST_F(CrashFolder, ReportsGoInTheirOwnFolderAndOnlyTheReportersNamesAreReports) {
  FileCrashReporter reporter(dir.string());
  const fs::path path(reporter.reportPath());
  EXPECT_EQ(path.parent_path(), dir / "crash");
  EXPECT_TRUE(FileCrashReporter::isReportName(path.filename().string())) << path;
  struct Case {
    const char* name;
    bool report;
  };
  // The accepted names have eight digits, six digits and then a number of varying length, with
  // exact case and nothing after ".txt".
  for (const Case c : {Case{"crash-20261231-235959-42.txt", true}, Case{"crash-20261231-235959-1234567.txt", true},
                       Case{"crash-course-notes.txt", false}, Case{"crash-my essay.txt", false},
                       Case{"crash-20261231-235959-.txt", false}, Case{"crash-2026123-235959-42.txt", false},
                       Case{"crash-20261231-235959-42.txt.bak", false}, Case{"crash-1700000000-42.txt", false},
                       Case{"Crash-20261231-235959-42.txt", false}})
    EXPECT_EQ(FileCrashReporter::isReportName(c.name), c.report) << c.name;
  // A folder with a report's name, or a look-alike file, is no report.
  fs::create_directory(dir / "crash" / "crash-20260101-000000-7.txt");
  // Each temporary stream closes at the end of its statement, so the contents are on disk before
  // the folder is listed.
  std::ofstream(dir / "crash" / "crash-notes.txt") << "mine";
  std::ofstream(dir / "crash" / "crash-20260101-000000-8.txt") << "Fatal signal SIGSEGV (11)\n";
  const auto reports = FileCrashReporter::reportsIn(dir.string());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(fs::path(reports[0]).filename(), "crash-20260101-000000-8.txt");
}

TEST_F(CrashFolder, TheRingKeepsTheLatestLinesCutToSize) {
  FileCrashReporter reporter(dir.string());
  reporter.log(std::string(500, 'x'));
  for (int i = 0; i < 300; ++i) reporter.log("UpdateScore_" + std::to_string(i));
  const auto recent = reporter.recent();
  // 301 lines went in and 256 stay, so the 45 oldest are gone: the long line and UpdateScore_0 to
  // UpdateScore_43.
  ASSERT_EQ(recent.size(), FileCrashReporter::kLines);
  EXPECT_EQ(recent.front(), "UpdateScore_44");
  EXPECT_EQ(recent.back(), "UpdateScore_299");
  // Counts every line ever logged, including those the ring has dropped.
  EXPECT_EQ(reporter.written(), 301u);
  // The first ring has already lost its long line, so the cut is checked on a new reporter holding
  // nothing else.
  FileCrashReporter quiet(dir.string());
  quiet.log(std::string(500, 'y'));
  EXPECT_EQ(quiet.recent().front().size(), FileCrashReporter::kLineBytes);
}
