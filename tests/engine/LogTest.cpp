/*
 * Compares the log file on disk with what was logged: when held lines are written, how the size
 * limit rotates the file, and what remains after a crash. The log is static, so the fixture closes
 * its file before removing the scratch folder.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../TempFolder.h"
#include "platform/engine/Log.h"

namespace fs = std::filesystem;
using engine::Log;

namespace {

// Whole contents of a file, empty when missing.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LogFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::setEcho(false);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    Log::closeFile();
    // The rotation test lowers the limit to 1000 bytes, which would otherwise carry over into
    // later tests.
    Log::setFileLimit(1024 * 1024);
    Log::setEcho(true);
    fs::remove_all(dir_);
  }
  const fs::path dir_ = uniqueTempFolder("log");  // scratch folder
  // Must be declared after dir_, because members are initialised in declaration order and this one
  // reads it.
  const fs::path file_ = dir_ / "salon.log";       // the log file
};

}  // namespace

TEST_F(LogFileTest, LinesAreHeldUntilAnErrorAFlushOrTheClose) {
  Log::openFile(file_.string());
  Log::info("first");
  Log::debug("second");
  EXPECT_EQ(readAll(file_), "");
  Log::error("broken");
  EXPECT_EQ(readAll(file_), "[info] first\n[debug] second\n[error] broken\n");
  Log::info("paused");
  Log::flush();
  EXPECT_EQ(readAll(file_), "[info] first\n[debug] second\n[error] broken\n[info] paused\n");
  Log::info("last");
  Log::closeFile();
  EXPECT_NE(readAll(file_).find("[info] last\n"), std::string::npos);
  // A line longer than what is held at once still arrives whole.
  Log::openFile(file_.string());
  const std::string longLine(40000, 'x');
  Log::info(longLine);
  Log::closeFile();
  EXPECT_NE(readAll(file_).find("[info] " + longLine + "\n"), std::string::npos);
}

TEST_F(LogFileTest, FileIsCappedWithOneRotatedPredecessor) {
  Log::setFileLimit(1000);
  // Past the limit from an earlier run: the old file becomes the predecessor at once.
  std::ofstream(file_) << std::string(1500, 'o') << "\n";
  Log::openFile(file_.string());
  EXPECT_EQ(readAll(dir_ / "salon.log.1").size(), 1501u);
  // Roughly 7,900 bytes in all, so the limit is passed several times, yet only two files may
  // remain.
  for (int i = 0; i < 500; ++i) Log::info("line " + std::to_string(i));
  Log::closeFile();
  // The 100 spare bytes allow for a line that crosses the limit; a line here is at most 16 bytes.
  EXPECT_LE(fs::file_size(file_), 1100u);
  EXPECT_LE(fs::file_size(dir_ / "salon.log.1"), 1100u);
  EXPECT_NE(readAll(file_).find("line 499\n"), std::string::npos);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file();
  EXPECT_EQ(files, 2);
}

TEST_F(LogFileTest, ACrashWritesOutWhatIsHeld) {
  // The crash happens in a child process, so the test itself survives to read the file.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log::openFile(file_.string());
    Log::info("held at the crash");
    ::raise(SIGABRT);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // The child must still die by the signal: writing out the held lines may not turn the crash into
  // a normal exit.
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_NE(readAll(file_).find("[info] held at the crash\n"), std::string::npos) << readAll(file_);
}
