// Analytics kept in the data folder's SQLite database: what the simulator's event checks read.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../TempFolder.h"
#include "platform/engine/Log.h"
#include "platform/services/SqliteAnalytics.h"

using namespace services;
namespace fs = std::filesystem;

namespace {

struct AnalyticsFolder : ::testing::Test {
  fs::path dir = uniqueTempFolder("analytics");
  std::string db = (dir / "analytics.db").string();
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  SqliteAnalytics::Settings settings() {
    SqliteAnalytics::Settings s;
    s.wallClock = [] { return 1'700'000'000.5; };
    return s;
  }
};

// Rows in the events table read straight from the file, -1 when it cannot be read.
int countRows(const std::string& path, std::string* integrity = nullptr) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return -1;
  }
  int rows = -1;
  sqlite3_exec(db, "SELECT count(*) FROM events", [](void* out, int, char** v, char**) {
    *static_cast<int*>(out) = std::atoi(v[0]);
    return 0;
  }, &rows, nullptr);
  if (integrity)
    sqlite3_exec(db, "PRAGMA integrity_check", [](void* out, int, char** v, char**) {
      *static_cast<std::string*>(out) = v[0] ? v[0] : "";
      return 0;
    }, integrity, nullptr);
  sqlite3_close(db);
  return rows;
}

}  // namespace

TEST_F(AnalyticsFolder, EveryFormOfEventComesBackWithItsParametersInOrderAndTypes) {
  SqliteAnalytics analytics(db, "run-1", settings());
  analytics.logEvent("user_clicked_ad");
  analytics.logEvent("LevelProgression", "LevelStarted", "Level2");
  const EventParameter impression[] = {{"ad_platform", std::string("AppLovin")}, {"value", 0.0123456789}, {"currency", std::string("USD")}};
  analytics.logEvent("ad_impression", impression);

  const std::vector<LoggedEvent> events = analytics.eventsAfter(0);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "user_clicked_ad");
  EXPECT_TRUE(events[0].parameters.empty());
  EXPECT_EQ(std::get<std::string>(events[1].parameter("LevelStarted")->value), "Level2");
  ASSERT_EQ(events[2].parameters.size(), 3u);
  EXPECT_EQ(events[2].parameters[0].name, "ad_platform");
  EXPECT_EQ(std::get<double>(events[2].parameters[1].value), 0.0123456789) << "a double stays a double, unrounded";
  EXPECT_EQ(events[2].parameters[2].name, "currency");
  EXPECT_EQ(events[2].session, "run-1");
  EXPECT_DOUBLE_EQ(events[2].time, 1'700'000'000.5);

  // Reading on from the last id seen gives only what came after.
  analytics.logEvent("ad_banner_clicked");
  const std::vector<LoggedEvent> later = analytics.eventsAfter(events.back().id);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].name, "ad_banner_clicked");

  // A burst larger than the queue's first block of memory comes back whole and in order.
  const std::string longText(300, 'z');
  for (int i = 0; i < 2000; ++i) analytics.logEvent("burst", "n", std::to_string(i) + longText);
  const std::vector<LoggedEvent> burst = analytics.eventsAfter(later[0].id);
  ASSERT_EQ(burst.size(), 2000u);
  EXPECT_EQ(std::get<std::string>(burst[1999].parameters[0].value), "1999" + longText);
}

TEST_F(AnalyticsFolder, EventsOfEarlierRunsStayAndADamagedDatabaseIsSetAside) {
  {
    SqliteAnalytics first(db, "run-1", settings());
    first.logEvent("LevelProgression", "LevelCompleted", "Level0");
  }  // closing writes the queue
  {
    SqliteAnalytics second(db, "run-2", settings());
    const auto events = second.eventsAfter(0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].session, "run-1");
  }
  // Damaged twice: each damaged file is kept, the earlier one never overwritten.
  for (const char* damage : {"this is not a database, just damage from a bad disk", "and neither is this"}) {
    fs::remove(db + "-wal");
    fs::remove(db + "-shm");
    std::ofstream(db, std::ios::trunc) << damage;
    SqliteAnalytics third(db, "run-3", settings());
    EXPECT_TRUE(third.isOpen());
    third.logEvent("user_clicked_ad");
    const auto events = third.eventsAfter(0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].session, "run-3");
  }
  std::vector<std::string> aside;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("analytics.db.damaged-")) {
      std::ifstream in(entry.path());
      aside.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  std::sort(aside.begin(), aside.end());
  EXPECT_EQ(aside, (std::vector<std::string>{"and neither is this", "this is not a database, just damage from a bad disk"}));
}

TEST_F(AnalyticsFolder, ADiskThatTakesNoMoreKeepsTheRunsEventsInMemoryAndTheFileWhole) {
  {
    SqliteAnalytics first(db, "run-1", settings());
    first.logEvent("LevelProgression", "LevelCompleted", "Level0");
  }
  const std::size_t before = fs::file_size(db);
  // A child whose files cannot grow at all: the full disk, as the process sees it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
    engine::Log::setEcho(false);
    const std::size_t since = engine::Log::nextSerial();
    SqliteAnalytics::Settings s = settings();
    s.maxInMemory = 3;
    {
      SqliteAnalytics full(db, "run-2", s);
      for (int i = 0; i < 5; ++i) full.logEvent("LevelProgression", "LevelStarted", "Level" + std::to_string(i));
      const auto events = full.eventsAfter(0);
      // This run's newest three, after the earlier run's event when the file can still be
      // read (a write-ahead log's shared memory cannot be made on such a disk).
      if (!full.inMemory()) _exit(10);
      if (events.size() < 3 || events.size() > 4 || events[events.size() - 3].session != "run-2") _exit(11);
      if (events.size() == 4 && (events[0].session != "run-1" || events[1].id <= events[0].id)) _exit(12);
      if (full.lastId() != events.back().id) _exit(13);
      if (std::get<std::string>(events.back().parameters[0].value) != "Level4") _exit(16);
    }
    if (!engine::Log::contains("this run's events are kept in memory (the newest 3)", since)) _exit(14);
    if (!engine::Log::contains("the oldest are let go", since)) _exit(15);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The healthy file was neither set aside nor touched.
  EXPECT_EQ(fs::file_size(db), before);
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_FALSE(entry.path().filename().string().starts_with("analytics.db.damaged")) << entry.path();
  EXPECT_EQ(countRows(db), 1);
}

TEST_F(AnalyticsFolder, AKilledProcessKeepsItsEventsWithoutAFlushAndTheDatabaseStaysWhole) {
  int told[2];
  ASSERT_EQ(pipe(told), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(told[0]);
    SqliteAnalytics::Settings s;
    s.commitIntervalSeconds = 0.05;
    // The worker says when its own commits hold every event; the test never asks it to flush.
    s.onCommitted = [out = told[1]](std::uint64_t total) {
      if (total >= 300) (void)!write(out, "c", 1);
    };
    SqliteAnalytics analytics(db, "doomed", s);
    for (int i = 0; i < 300; ++i) analytics.logEvent("LevelProgression", "LevelStarted", "Level" + std::to_string(i));
    while (true) pause();  // never flushes, never closes: only the worker's own commits save it
  }
  close(told[1]);
  // Waits (bounded) for the child's word that the worker has committed.
  pollfd word{told[0], POLLIN, 0};
  EXPECT_EQ(poll(&word, 1, 10000), 1);
  close(told[0]);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  std::string integrity;
  EXPECT_EQ(countRows(db, &integrity), 300);
  EXPECT_EQ(integrity, "ok");
}
