#include "platform/engine/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/PrefsGroup.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::Prefs;

namespace {

// A name with a number after it, built by appending: g++ 12's optimiser takes a literal
// put in front of a temporary string for an overlapping copy (-Wrestrict).
std::string numbered(std::string stem, int n) {
  stem += std::to_string(n);
  return stem;
}

// Whole contents of a file.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces a file's contents.
void writeAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on a raw connection to `p`, for building foreign or broken databases.
void rawSql(const fs::path& p, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  const std::string message = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Error lines logged with serial >= `since`.
std::vector<std::string> errorsSince(std::size_t since) {
  std::vector<std::string> out;
  for (const engine::LogLine& line : Log::lines())
    if (line.serial >= since && line.level == LogLevel::Error) out.push_back(line.text);
  return out;
}

class PrefsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Prefs::instance().resetForTests();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("prefs-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    Prefs::instance().resetForTests();
    fs::remove_all(dir_);
  }
  // Path of a file in this test's scratch folder.
  std::string file(const std::string& name) const { return (dir_ / name).string(); }
  // Files in the scratch folder set aside as damaged stores.
  std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
        out.push_back(e.path());
    }
    return out;
  }
  // Drops the store as a new process would, then opens `path` again.
  static void reopen(const std::string& path) {
    Prefs::instance().resetForTests();
    ASSERT_TRUE(Prefs::instance().open(path));
  }

  fs::path dir_;  // scratch folder removed after each test
};

// Writes a value of kind `kind` (0 int, 1 float, 2 text).
void writeKind(int kind, const std::string& key) {
  Prefs& p = Prefs::instance();
  if (kind == 0) p.setInt(key, 42);
  if (kind == 1) p.setFloat(key, 2.5f);
  if (kind == 2) p.setString(key, "hello");
}

// Checks every reader on `key`: only the reader of kind `kind` sees the value.
void expectOnlyKind(int kind, const std::string& key) {
  const Prefs& p = Prefs::instance();
  EXPECT_TRUE(p.hasKey(key));
  EXPECT_EQ(p.getInt(key, 7), kind == 0 ? 42 : 7) << key;
  EXPECT_EQ(p.getFloat(key, -1.0f), kind == 1 ? 2.5f : -1.0f) << key;
  EXPECT_EQ(p.getString(key, "def"), kind == 2 ? "hello" : "def") << key;
}

TEST_F(PrefsTest, InMemoryKindsDefaultsAndKeys) {
  Prefs& p = Prefs::instance();
  EXPECT_FALSE(p.hasKey("missing"));
  EXPECT_EQ(p.getInt("missing"), 0);
  EXPECT_EQ(p.getInt("missing", -3), -3);
  EXPECT_EQ(p.getFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(p.getString("missing", "fallback"), "fallback");

  for (int kind = 0; kind < 3; ++kind) {
    writeKind(kind, numbered("k", kind));
    expectOnlyKind(kind, numbered("k", kind));
  }
  // A later write of another kind replaces the value and its kind.
  p.setString("k0", "hello");
  expectOnlyKind(2, "k0");
  p.setInt("k2", 42);
  expectOnlyKind(0, "k2");

  // Keys are case-sensitive; rewriting a key leaves one pending entry.
  p.setInt("Coins", 1);
  p.setInt("coins", 2);
  p.setInt("coins", 3);
  EXPECT_EQ(p.getInt("Coins"), 1);
  EXPECT_EQ(p.getInt("coins"), 3);
  EXPECT_FALSE(p.hasKey("COINS"));
  EXPECT_EQ(p.pendingCount(), 5u);

  // Without a file, saving is harmless and nothing is lost.
  p.save();
  p.flush();
  EXPECT_EQ(p.getInt("coins"), 3);
  EXPECT_FALSE(p.isOpen());
}

TEST_F(PrefsTest, SavedValuesAndKindsSurviveReopen) {
  const std::string path = file("prefs.db");
  Prefs& p = Prefs::instance();
  ASSERT_TRUE(p.open(path));

  const std::vector<std::pair<std::string, int>> ints = {
      {"int.min", INT_MIN}, {"int.max", INT_MAX}, {"int.zero", 0}, {"int.neg", -1}};
  const std::vector<std::pair<std::string, float>> floats = {
      {"f.tenth", 0.1f},
      {"f.max", std::numeric_limits<float>::max()},
      {"f.lowest", std::numeric_limits<float>::lowest()},
      {"f.denorm", std::numeric_limits<float>::denorm_min()},
      {"f.inf", std::numeric_limits<float>::infinity()},
      {"f.ninf", -std::numeric_limits<float>::infinity()},
      {"f.whole", 3.0f}};
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"", "empty key"},
      {"s.empty", ""},
      {std::string("nul\0key", 7), std::string("a\0b", 3)},
      {"s.utf8", "Salon \xC3\xA9t\xC3\xA9 \xF0\x9F\x92\x87"},
      {"s.quote", "it's \"quoted\"; DROP TABLE prefs;"},
      {"s.long", std::string(70000, 'x')}};
  for (const auto& [k, v] : ints) p.setInt(k, v);
  for (const auto& [k, v] : floats) p.setFloat(k, v);
  for (const auto& [k, v] : texts) p.setString(k, v);
  p.setFloat("f.nan", std::numeric_limits<float>::quiet_NaN());
  p.setFloat("f.negzero", -0.0f);
  for (int kind = 0; kind < 3; ++kind) writeKind(kind, "kind" + std::to_string(kind));
  // Kind changed after a first save must persist as the new kind.
  p.setInt("changed", 5);
  p.save();
  EXPECT_EQ(p.pendingCount(), 0u);
  p.setString("changed", "hello");
  p.save();

  reopen(path);
  for (const auto& [k, v] : ints) EXPECT_EQ(p.getInt(k, 12345), v) << k;
  for (const auto& [k, v] : floats) EXPECT_EQ(p.getFloat(k, 12345.0f), v) << k;
  for (const auto& [k, v] : texts) EXPECT_EQ(p.getString(k, "def"), v) << k;
  EXPECT_TRUE(std::isnan(p.getFloat("f.nan")));
  EXPECT_EQ(p.getFloat("f.negzero", 1.0f), 0.0f);
  EXPECT_TRUE(std::signbit(p.getFloat("f.negzero", 1.0f)));
  for (int kind = 0; kind < 3; ++kind) expectOnlyKind(kind, "kind" + std::to_string(kind));
  expectOnlyKind(2, "changed");
  EXPECT_FALSE(p.hasKey("nul"));  // the key's NUL is part of it, not its end
  EXPECT_EQ(p.pendingCount(), 0u);
  EXPECT_TRUE(asideFiles().empty());
}

// A new store costs a start no disk writes: it stays an empty file until the first save,
// which makes the table; reopening it at any point in between is a clean start.
TEST_F(PrefsTest, NewStoreIsWrittenOnlyByItsFirstSave) {
  const std::string path = file("prefs.db");
  Prefs& p = Prefs::instance();
  ASSERT_TRUE(p.open(path));
  p.close();
  EXPECT_EQ(fs::file_size(path), 0u);
  EXPECT_FALSE(fs::exists(path + "-wal"));

  reopen(path);
  p.setInt("cash", 500);
  p.save();
  EXPECT_GT(fs::file_size(path) + fs::file_size(path + "-wal"), 0u);
  reopen(path);
  EXPECT_EQ(p.getInt("cash"), 500);
  p.setInt("cash", 700);
  p.save();
  reopen(path);
  EXPECT_EQ(p.getInt("cash"), 700);
  EXPECT_TRUE(asideFiles().empty());
}

TEST_F(PrefsTest, OnlyUnsavedWritesAreLost) {
  const std::string path = file("prefs.db");
  Prefs& p = Prefs::instance();
  ASSERT_TRUE(p.open(path));
  p.setInt("a", 1);
  p.save();
  p.setInt("a", 2);
  p.setInt("b", 3);
  EXPECT_EQ(p.getInt("a"), 2);  // visible at once, still pending
  EXPECT_EQ(p.pendingCount(), 2u);

  reopen(path);  // as if killed before saving
  EXPECT_EQ(p.getInt("a"), 1);
  EXPECT_FALSE(p.hasKey("b"));

  // close() flushes; values stay readable in memory after it.
  p.setInt("c", 4);
  p.close();
  EXPECT_FALSE(p.isOpen());
  EXPECT_EQ(p.getInt("c"), 4);
  reopen(path);
  EXPECT_EQ(p.getInt("c"), 4);
}

TEST_F(PrefsTest, WritesMadeBeforeOpenAreKeptAndWin) {
  const std::string path = file("prefs.db");
  Prefs& p = Prefs::instance();
  ASSERT_TRUE(p.open(path));
  p.setInt("shared", 1);
  p.setInt("fileOnly", 2);
  p.close();

  Prefs::instance().resetForTests();
  p.setInt("shared", 10);   // written in memory before the store is opened
  p.setInt("memoryOnly", 20);
  ASSERT_TRUE(p.open(path));
  EXPECT_EQ(p.getInt("shared"), 10);
  EXPECT_EQ(p.getInt("fileOnly"), 2);
  EXPECT_EQ(p.getInt("memoryOnly"), 20);
  EXPECT_EQ(p.pendingCount(), 2u);
  p.save();

  reopen(path);
  EXPECT_EQ(p.getInt("shared"), 10);
  EXPECT_EQ(p.getInt("fileOnly"), 2);
  EXPECT_EQ(p.getInt("memoryOnly"), 20);

  // Switching files drops the old file's values but not its saved state.
  ASSERT_TRUE(p.open(file("other.db")));
  EXPECT_FALSE(p.hasKey("fileOnly"));
}

// One way of ruining a store file.
struct Damage {
  const char* name;                          // for failure messages
  std::function<void(const fs::path&)> make;  // writes the bad file
};

// Builds a real store with enough rows to span many pages.
void makeBigStore(const fs::path& p) {
  Prefs& prefs = Prefs::instance();
  ASSERT_TRUE(prefs.open(p.string()));
  for (int i = 0; i < 400; ++i)
    prefs.setString("key" + std::to_string(i), std::string(300, char('a' + i % 26)));
  prefs.close();
  prefs.resetForTests();
}

TEST_F(PrefsTest, DamagedStoreIsSetAsideAndReplacedByAFreshOne) {
  const std::vector<Damage> damages = {
      {"random bytes",
       [](const fs::path& p) {
         std::mt19937 rng(7);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = char(rng());
         writeAll(p, bytes);
       }},
      {"text file", [](const fs::path& p) { writeAll(p, "coins=100\nlevel=3\n"); }},
      {"truncated store",
       [](const fs::path& p) {
         makeBigStore(p);
         fs::resize_file(p, fs::file_size(p) / 2);
       }},
      {"truncated header",
       [](const fs::path& p) {
         makeBigStore(p);
         fs::resize_file(p, 60);
       }},
      {"zeroed pages",
       [](const fs::path& p) {
         makeBigStore(p);
         std::string bytes = readAll(p);
         std::fill(bytes.begin() + 4096, bytes.begin() + 4096 * 3, '\0');
         writeAll(p, bytes);
       }},
      {"foreign database",
       [](const fs::path& p) {
         rawSql(p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
       }},
      {"prefs table with other columns",
       [](const fs::path& p) {
         rawSql(p, "PRAGMA application_id=1347568966;"
                   "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                   "INSERT INTO prefs VALUES('a', 1);");
       }},
      {"prefs table without a primary key",
       [](const fs::path& p) {
         rawSql(p, "PRAGMA application_id=1347568966;"
                   "CREATE TABLE prefs(key TEXT, kind INTEGER, value);"
                   "INSERT INTO prefs VALUES('a', 0, 1);");
       }},
      {"store whose integrity check fails as a plain error (found by the fuzzer)",
       [](const fs::path& p) { writeAll(p, readAll(SALON_TESTS_DIR "/../fuzz/corpus/prefs/integrity-check-error.db")); }},
      {"a folder in the store's place", [](const fs::path& p) { fs::create_directory(p); }},
      {"a pipe in the store's place (would hang a reader)", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }},
      {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
  };

  Prefs& prefs = Prefs::instance();
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path path = dir_ / "prefs.db";
    damage.make(path);
    ASSERT_TRUE(fs::exists(path) || fs::is_symlink(path));
    const bool file = fs::is_regular_file(path);
    const std::string original = file ? readAll(path) : "";

    prefs.resetForTests();
    const std::size_t since = Log::nextSerial();
    ASSERT_TRUE(prefs.open(path.string()));

    const std::vector<fs::path> aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    const std::string asideName = aside[0].filename().string();
    EXPECT_TRUE(asideName.starts_with("prefs.db.damaged-")) << asideName;
    if (file) {
      EXPECT_EQ(readAll(aside[0]), original) << "the damaged file must be kept as it was";
    }

    const std::vector<std::string> errors = errorsSince(since);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];

    // The fresh store starts empty, works, and is healthy on the next start.
    EXPECT_FALSE(prefs.hasKey("key1"));
    EXPECT_FALSE(prefs.hasKey("a"));
    prefs.setInt("afterRepair", 99);
    prefs.save();
    reopen(path.string());
    EXPECT_EQ(prefs.getInt("afterRepair"), 99);
    EXPECT_EQ(asideFiles().size(), 1u);
    EXPECT_TRUE(errorsSince(since + 1).empty());
  }
}

TEST_F(PrefsTest, SettingAsideNeverOverwritesAnEarlierDamagedFile) {
  const fs::path path = dir_ / "prefs.db";
  // Occupy the names of this second and the next few, as earlier damage would have.
  std::vector<fs::path> occupied;
  const std::time_t now = std::time(nullptr);
  for (int s = 0; s < 5; ++s) {
    const std::time_t t = now + s;
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    occupied.push_back(dir_ / ("prefs.db.damaged-" + std::string(stamp)));
    writeAll(occupied.back(), "earlier");
  }
  writeAll(path, "not a database, take one");
  ASSERT_TRUE(Prefs::instance().open(path.string()));
  Prefs::instance().resetForTests();
  writeAll(path, "not a database, take two");
  ASSERT_TRUE(Prefs::instance().open(path.string()));

  std::vector<std::string> contents;
  for (const fs::path& f : asideFiles()) contents.push_back(readAll(f));
  std::sort(contents.begin(), contents.end());
  std::vector<std::string> expected(occupied.size(), "earlier");
  expected.push_back("not a database, take one");
  expected.push_back("not a database, take two");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(contents, expected);
}

TEST_F(PrefsTest, OpenFailsOnlyWhenNoFileCanBeMadeAndMemoryStillWorks) {
  Prefs& p = Prefs::instance();
  p.setInt("early", 1);
  const std::size_t since = Log::nextSerial();
  EXPECT_FALSE(p.open(file("no/such/folder/prefs.db")));
  EXPECT_FALSE(p.isOpen());
  EXPECT_EQ(errorsSince(since).size(), 1u);
  p.setInt("late", 2);
  p.save();
  EXPECT_EQ(p.getInt("early"), 1);
  EXPECT_EQ(p.getInt("late"), 2);
  EXPECT_EQ(p.pendingCount(), 2u);

  // A later good open still receives everything written meanwhile.
  ASSERT_TRUE(p.open(file("prefs.db")));
  p.save();
  reopen(file("prefs.db"));
  EXPECT_EQ(p.getInt("early"), 1);
  EXPECT_EQ(p.getInt("late"), 2);
}

TEST_F(PrefsTest, StoreThatCannotBeWrittenShowsItsValuesAndSaysOnceThatNothingIsSaved) {
  const std::string path = file("prefs.db");
  Prefs& p = Prefs::instance();
  ASSERT_TRUE(p.open(path));
  p.setInt("cash", 1200);
  p.setString("name", "Bea");
  p.close();
  const std::string saved = readAll(path);

  // Ways the side files of the write-ahead log cannot be made: their names taken by folders
  // (works for any user), and a read-only folder (only binds a user other than root).
  std::vector<std::pair<std::string, std::function<void(bool)>>> blocks = {
      {"side files taken", [&](bool on) {
         for (const char* side : {"-wal", "-shm"}) {
           if (on) fs::create_directory(path + side);
           else fs::remove(path + side);
         }
       }}};
  if (::geteuid() != 0)
    blocks.push_back({"read-only folder", [&](bool on) {
                        fs::permissions(dir_, on ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
                      }});
  for (const auto& [name, block] : blocks) {
    SCOPED_TRACE(name);
    p.resetForTests();
    block(true);
    const std::size_t since = Log::nextSerial();
    EXPECT_FALSE(p.open(path));
    EXPECT_EQ(p.getInt("cash"), 1200);
    EXPECT_EQ(p.getString("name"), "Bea");
    p.setInt("cash", 5);
    p.save();
    p.flush();
    const std::vector<std::string> errors = errorsSince(since);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("progress will not be saved"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    p.resetForTests();
    block(false);
    EXPECT_EQ(readAll(path), saved);
    EXPECT_TRUE(asideFiles().empty());
    reopen(path);
    EXPECT_EQ(p.getInt("cash"), 1200);
  }
}

TEST_F(PrefsTest, FailedSaveIsLoggedKeepsValuesAndIsRetried) {
  const std::string path = file("prefs.db");
  Prefs& p = Prefs::instance();
  ASSERT_TRUE(p.open(path));
  p.setInt("a", 1);
  p.setString("b", "two");

  // Another connection holds the write lock, so the save cannot commit.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const std::size_t since = Log::nextSerial();
  // The count of saves that reached the file (what the browser build copies on) moves only then.
  const std::uint64_t commits = p.commits();
  p.save();
  EXPECT_EQ(p.commits(), commits);
  const std::vector<std::string> errors = errorsSince(since);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
  EXPECT_EQ(p.pendingCount(), 2u);
  EXPECT_EQ(p.getInt("a"), 1);
  EXPECT_EQ(p.getString("b"), "two");

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  p.save();
  EXPECT_EQ(p.pendingCount(), 0u);
  EXPECT_EQ(p.commits(), commits + 1);
  p.save();  // nothing pending: nothing written
  EXPECT_EQ(p.commits(), commits + 1);
  reopen(path);
  EXPECT_EQ(p.getInt("a"), 1);
  EXPECT_EQ(p.getString("b"), "two");
}

TEST_F(PrefsTest, OneBadRowCostsOnlyItselfAndACopyOfTheFileIsKept) {
  struct Bad {
    const char* name;  // for failure messages
    const char* sql;   // puts one unreadable row beside the good ones
    const char* key;   // the key the log names
  };
  const Bad bads[] = {
      {"int beyond 32 bits", "INSERT INTO prefs VALUES('huge', 0, 4294967376)", "huge"},
      {"float holding text", "INSERT INTO prefs VALUES('SoundVolume', 1, 'NaN')", "SoundVolume"},
      {"unknown kind", "INSERT INTO prefs VALUES('odd', 9, 1)", "odd"},
      {"kind written as a fraction", "INSERT INTO prefs VALUES('half', 0.5, 1)", "half"},
      {"kind beyond 32 bits that truncates to int", "INSERT INTO prefs VALUES('wide', 4294967296, 1)", "wide"},
      {"int row holding text", "UPDATE prefs SET kind = 0 WHERE key = 'name'", "name"},
      {"blob key", "INSERT INTO prefs VALUES(x'6361736800', 0, 5)", "cash"},
  };
  Prefs& p = Prefs::instance();
  for (const Bad& bad : bads) {
    SCOPED_TRACE(bad.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string path = file("prefs.db");
    p.resetForTests();
    ASSERT_TRUE(p.open(path));
    p.setInt("cash", 1200);
    p.setInt("UnlockedLevels", 7);
    p.setString("name", "Bea");
    p.close();
    rawSql(path, bad.sql);
    const std::string original = readAll(path);

    p.resetForTests();
    const std::size_t since = Log::nextSerial();
    ASSERT_TRUE(p.open(path));
    // Every good value is there; only the bad one is skipped.
    EXPECT_EQ(p.getInt("cash"), 1200);
    EXPECT_EQ(p.getInt("UnlockedLevels"), 7);
    if (std::string(bad.key) != "name") {
      EXPECT_EQ(p.getString("name"), "Bea");
    }
    if (std::string(bad.key) != "cash") {
      EXPECT_FALSE(p.hasKey(bad.key));
    }
    const std::vector<std::string> errors = errorsSince(since);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string("'") + bad.key), std::string::npos) << errors[0];
    // The file as it was is kept beside the store, and the store is mended.
    std::vector<fs::path> copies;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().starts_with("prefs.db.bad-rows-") && !e.path().string().ends_with("-wal"))
        copies.push_back(e.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readAll(copies[0]), original);
    EXPECT_NE(errors[0].find(copies[0].string()), std::string::npos) << errors[0];
    EXPECT_TRUE(asideFiles().empty());
    p.setInt("later", 1);
    p.save();
    const std::size_t second = Log::nextSerial();
    reopen(path);
    EXPECT_EQ(p.getInt("cash"), 1200);
    EXPECT_EQ(p.getInt("later"), 1);
    EXPECT_TRUE(errorsSince(second).empty()) << "the bad row was removed";
  }
}

TEST_F(PrefsTest, StoreWhoseFileRefusesEveryWriteIsSetAsideAndItsValuesCarriedOver) {
  const std::string path = file("prefs.db");
  Prefs& p = Prefs::instance();
  ASSERT_TRUE(p.open(path));
  p.setInt("cash", 1200);
  p.setString("name", "Bea");
  p.close();
  // A header that names a later write format: SQLite opens the file read-only.
  std::string bytes = readAll(path);
  ASSERT_GT(bytes.size(), 100u);
  bytes[18] = 3;
  writeAll(path, bytes);

  p.resetForTests();
  const std::size_t since = Log::nextSerial();
  ASSERT_TRUE(p.open(path));
  EXPECT_EQ(p.getInt("cash"), 1200);
  EXPECT_EQ(p.getString("name"), "Bea");
  const std::vector<std::string> errors = errorsSince(since);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot be written"), std::string::npos) << errors[0];
  const std::vector<fs::path> aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readAll(aside[0]), bytes);
  EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];
  // This run's progress is saved again, with what the old file held.
  p.setInt("cash", 1700);
  p.save();
  EXPECT_EQ(p.pendingCount(), 0u);
  const std::size_t second = Log::nextSerial();
  reopen(path);
  EXPECT_EQ(p.getInt("cash"), 1700);
  EXPECT_EQ(p.getString("name"), "Bea");
  EXPECT_TRUE(errorsSince(second).empty());
}

TEST_F(PrefsTest, EmptyStoreFileStartsFreshWithALine) {
  const std::string path = file("prefs.db");
  writeAll(path, "");
  const std::size_t since = Log::nextSerial();
  ASSERT_TRUE(Prefs::instance().open(path));
  bool said = false;
  for (const engine::LogLine& line : Log::lines())
    said = said || (line.serial >= since && line.text.find("is empty (0 bytes); starting a fresh store") != std::string::npos);
  EXPECT_TRUE(said);
  EXPECT_TRUE(asideFiles().empty());
  Prefs::instance().setInt("cash", 500);
  Prefs::instance().save();
  reopen(path);
  EXPECT_EQ(Prefs::instance().getInt("cash"), 500);
}

TEST_F(PrefsTest, SavesInsideAGroupReachTheDiskAsOneTransaction) {
  const std::string path = file("prefs.db");
  Prefs& p = Prefs::instance();
  ASSERT_TRUE(p.open(path));
  const std::size_t before = p.commits();
  {
    const engine::PrefsGroup outer;
    p.setInt("cash", 300);
    p.save();
    {
      const engine::PrefsGroup inner;  // a caller's own group inside another
      p.setInt("buychairs3", 1);
      p.save();
    }
    EXPECT_EQ(p.commits(), before) << "nothing is written before the outermost group ends";
    EXPECT_EQ(p.pendingCount(), 2u);
    EXPECT_EQ(p.getInt("buychairs3"), 1) << "writes are visible at once";
  }
  EXPECT_EQ(p.commits(), before + 1);
  EXPECT_EQ(p.pendingCount(), 0u);
  // A group that asked for no save writes nothing at its end.
  {
    const engine::PrefsGroup quiet;
    p.setInt("Tutorial", 1);
  }
  EXPECT_EQ(p.commits(), before + 1);
  EXPECT_EQ(p.pendingCount(), 1u);
  reopen(path);
  EXPECT_EQ(p.getInt("cash"), 300);
  EXPECT_EQ(p.getInt("buychairs3"), 1);
}

// Reads one acknowledgement from the pipe; false at end of stream.
bool readAck(int fd, int& value) {
  char* out = reinterpret_cast<char*>(&value);
  std::size_t got = 0;
  while (got < sizeof value) {
    const ssize_t n = ::read(fd, out + got, sizeof value - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// Child: saves key after key, acknowledging each completed save on `fd`, until killed.
[[noreturn]] void writerChild(const std::string& path, int round, int fd) {
  Log::setEcho(false);
  Prefs& p = Prefs::instance();
  if (!p.open(path)) ::_exit(2);
  const std::string filler(2000, char('a' + round % 26));
  for (int i = 0; i < 100000; ++i) {
    p.setInt(numbered(numbered("r", round) + "-", i), i);
    p.setInt("last", i);
    p.setString("filler", filler + std::to_string(i));  // makes each save span pages
    p.save();
    if (p.pendingCount() != 0) ::_exit(3);
    if (::write(fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
  }
  ::_exit(0);
}

TEST_F(PrefsTest, KilledWriterNeverLosesASavedValueNorTheFile) {
  const std::string path = file("prefs.db");
  Prefs& p = Prefs::instance();
  const std::size_t since = Log::nextSerial();
  std::mt19937 rng(424242);
  std::uniform_int_distribution<int> killAfter(0, 40);
  std::vector<int> acked;  // last acknowledged index of each round, -1 for none

  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    p.resetForTests();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      writerChild(path, round, fds[1]);
    }
    ::close(fds[1]);
    const int wanted = killAfter(rng);
    int last = -1, value = 0;
    for (int got = 0; got < wanted && readAck(fds[0], value); ++got) last = value;
    ::kill(pid, SIGKILL);
    while (readAck(fds[0], value)) last = value;  // saves finished before the kill landed
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself with status " << status;
    acked.push_back(last);

    ASSERT_TRUE(p.open(path));
    EXPECT_GE(p.getInt("last", -1), last);
    for (int r = 0; r <= round; ++r)
      for (int i = 0; i <= acked[r]; ++i)
        ASSERT_EQ(p.getInt(numbered(numbered("r", r) + "-", i), -1), i)
            << "round " << r << " save " << i;
  }
  EXPECT_TRUE(asideFiles().empty());
  EXPECT_TRUE(errorsSince(since).empty());
}

}  // namespace

namespace {

// What a kill round's writer does: pays for items and completes levels the way the shop and
// the level do, each change pair inside one group, acknowledging each pair on `fd`.
[[noreturn]] void pairWriterChild(const std::string& path, int round, int fd) {
  Log::setEcho(false);
  Prefs& p = Prefs::instance();
  if (!p.open(path)) ::_exit(2);
  for (int i = 0; i < 100000; ++i) {
    if (i % 2 == 0) {
      // A purchase: the wallet's own save, then the item, as the shop does.
      const engine::PrefsGroup together;
      p.setInt("cash", p.getInt("cash") - 7);
      p.save();
      p.setInt("r" + std::to_string(round) + "-buy" + std::to_string(i), 1);
      p.setInt("owned", p.getInt("owned") + 1);
      p.save();
    } else {
      // A completed level: the unlock saved, then the pay saved.
      const engine::PrefsGroup together;
      p.setInt("UnlockedLevels", p.getInt("UnlockedLevels") + 1);
      p.save();
      p.setInt("cash", p.getInt("cash") + 500);
      p.save();
    }
    if (p.pendingCount() != 0) ::_exit(3);
    if (::write(fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
  }
  ::_exit(0);
}

}  // namespace

// Processes killed at random moments of purchases and level rewards: every pair is on disk
// whole or not at all, and every acknowledged pair is there. SALON_KILLS sets the number of
// kills (scripts/fuzz runs many more).
TEST_F(PrefsTest, KilledPurchasesAndRewardsAreNeverHalfSaved) {
  const char* wantedKills = std::getenv("SALON_KILLS");
  const int kills = wantedKills ? std::max(1, std::atoi(wantedKills)) : 300;
  // A killed process leaves what it wrote in the page cache: memory-backed files are as good a
  // test of it, and fast.
  const fs::path folder = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") / dir_.filename() : dir_;
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string path = (folder / "prefs.db").string();
  Prefs& p = Prefs::instance();
  const std::size_t since = Log::nextSerial();
  std::mt19937 rng(2323);
  std::uniform_int_distribution<int> killAfter(0, 6);
  std::uniform_int_distribution<int> spin(0, 20000);
  std::vector<int> acked;  // last acknowledged step of each round, -1 for none
  std::size_t checked = 0, lost = 0, halfSaved = 0;
  int levelsAcked = 0;

  for (int round = 0; round < kills; ++round) {
    p.resetForTests();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      pairWriterChild(path, round, fds[1]);
    }
    ::close(fds[1]);
    const int wanted = killAfter(rng);
    int last = -1, value = 0;
    for (int got = 0; got < wanted && readAck(fds[0], value); ++got) last = value;
    // A moment somewhere in the next pair (a busy count, no sleep).
    volatile int busy = 0;
    for (int n = spin(rng); n > 0; --n) busy = n;
    (void)busy;
    ::kill(pid, SIGKILL);
    while (readAck(fds[0], value)) last = value;  // pairs finished before the kill landed
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself with status " << status;
    acked.push_back(last);
    levelsAcked += (last + 1) / 2;

    ASSERT_TRUE(p.open(path));
    // Every acknowledged item of this round is there, and of all rounds now and then and at
    // the end (each sweep reads every key written so far).
    const bool sweep = round % 64 == 63 || round == kills - 1;
    for (int r = sweep ? 0 : round; r <= round; ++r)
      for (int i = 0; i <= acked[std::size_t(r)]; i += 2) {
        ++checked;
        lost += p.getInt("r" + std::to_string(r) + "-buy" + std::to_string(i)) != 1;
      }
    // The ledger balances: every level paid 500, every item owned cost 7, and the items
    // counted are the items there.
    const int owned = p.getInt("owned");
    if (round == kills - 1) {
      int present = 0;
      for (int r = 0; r <= round; ++r)
        for (int i = 0; i <= acked[std::size_t(r)] + 1; i += 2)
          present += p.getInt("r" + std::to_string(r) + "-buy" + std::to_string(i)) == 1;
      halfSaved += present != owned;
    }
    const int unlocked = p.getInt("UnlockedLevels");
    checked += 2;
    lost += unlocked < levelsAcked;
    halfSaved += p.getInt("cash") != 500 * unlocked - 7 * owned;
    // A round's unacknowledged pair may have landed: count it so later rounds balance.
    levelsAcked = std::max(levelsAcked, unlocked);
    if (lost || halfSaved) break;
  }
  ::testing::Test::RecordProperty("kills", kills);
  std::printf("store kill test: %d kills, %zu values checked, %zu lost, %zu half-saved\n", kills, checked, lost, halfSaved);
  EXPECT_EQ(lost, 0u);
  EXPECT_EQ(halfSaved, 0u);
  EXPECT_TRUE(asideFiles().empty());
  EXPECT_TRUE(errorsSince(since).empty());
  p.resetForTests();
  fs::remove_all(folder);
}
