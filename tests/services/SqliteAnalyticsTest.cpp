// Analytics kept in the data folder's SQLite database: what the simulator's event checks read.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../TempFolder.h"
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
  fs::remove(db + "-wal");
  fs::remove(db + "-shm");
  std::ofstream(db, std::ios::trunc) << "this is not a database, just damage from a bad disk";
  SqliteAnalytics third(db, "run-3", settings());
  EXPECT_TRUE(third.isOpen());
  third.logEvent("user_clicked_ad");
  const auto events = third.eventsAfter(0);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].session, "run-3");
  EXPECT_TRUE(fs::exists(db + ".damaged"));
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
