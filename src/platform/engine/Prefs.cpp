#include "platform/engine/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/engine/SetAside.h"

namespace engine {
namespace {

// Marks a store file as ours ('PREF').
constexpr int kApplicationId = 0x50524546;
// Layout version of the prefs table.
constexpr int kSchemaVersion = 1;
// How long a save waits for a lock held elsewhere.
constexpr int kBusyTimeoutMs = 250;

// True when an SQLite result code means the file itself is unusable: every failure except
// those of the surroundings (a folder or file that cannot be opened or written, a lock held
// elsewhere, a full disk, no memory). A damaged file can also fail as a plain error ("SQL
// logic error" from its integrity check), which must not leave the game unsaved for ever.
bool isDamage(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_CANTOPEN:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_INTERRUPT:
      return false;
    default:
      return true;
  }
}

// Runs one statement and steps it to completion, returning the result code.
int execSql(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Prepares one statement, returning the result code.
int prepare(sqlite3* db, const char* sql, sqlite3_stmt** stmt) {
  return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
}

// Text of column `col` of the current row.
std::string columnText(sqlite3_stmt* stmt, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  const int bytes = sqlite3_column_bytes(stmt, col);
  return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

// Moves a side file (`-wal`, `-journal`) along with its store so it never replays into a
// fresh one; removes it when it cannot be moved.
void moveSideFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  if (!std::filesystem::exists(from, ec)) return;
  std::filesystem::rename(from, to, ec);
  if (ec) std::filesystem::remove(from, ec);
}

// True when the folder holding `path` and the file itself let this process write.
bool writableHere(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return ::access(path.c_str(), W_OK) == 0 && ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

// The first few keys of a list, quoted, for a log line; bytes that are not printable show as '?'.
std::string quoted(const std::vector<std::string>& keys) {
  constexpr std::size_t kShown = 5;
  std::string out;
  for (std::size_t i = 0; i < keys.size() && i < kShown; ++i) {
    std::string key = keys[i];
    for (char& c : key)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    out += (i ? ", '" : "'") + key + "'";
  }
  if (keys.size() > kShown) out += " and " + std::to_string(keys.size() - kShown) + " more";
  return out;
}

}  // namespace

Prefs& Prefs::instance() {
  static Prefs prefs;
  return prefs;
}

Prefs::Prefs() {
  // Touch the log first so it outlives this singleton and close() can still log.
  (void)Log::nextSerial();
}

Prefs::~Prefs() { close(); }

bool Prefs::open(const std::string& filePath) {
  std::lock_guard lock(mutex_);
  saveLocked();
  detach();
  return openLocked(filePath);
}

void Prefs::close() {
  std::lock_guard lock(mutex_);
  saveLocked();
  detach();
}

bool Prefs::isOpen() const {
  std::lock_guard lock(mutex_);
  return db_ != nullptr;
}

int Prefs::getInt(std::string_view key, int def) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  return it != values_.end() && it->second.kind == Kind::Int ? it->second.intValue : def;
}

float Prefs::getFloat(std::string_view key, float def) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  return it != values_.end() && it->second.kind == Kind::Float ? it->second.floatValue : def;
}

std::string Prefs::getString(std::string_view key, std::string_view def) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  return it != values_.end() && it->second.kind == Kind::Text ? it->second.text
                                                               : std::string(def);
}

void Prefs::setInt(std::string_view key, int v) {
  std::lock_guard lock(mutex_);
  Entry& entry = writable(key);
  entry.kind = Kind::Int;
  entry.intValue = v;
}

void Prefs::setFloat(std::string_view key, float v) {
  std::lock_guard lock(mutex_);
  Entry& entry = writable(key);
  entry.kind = Kind::Float;
  entry.floatValue = v;
}

void Prefs::setString(std::string_view key, std::string_view v) {
  std::lock_guard lock(mutex_);
  Entry& entry = writable(key);
  entry.kind = Kind::Text;
  entry.text.assign(v);
}

bool Prefs::hasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void Prefs::save() {
  std::lock_guard lock(mutex_);
  if (groupDepth_ > 0) {
    saveDeferred_ = true;
    return;
  }
  saveLocked();
}

void Prefs::flush() { save(); }

std::size_t Prefs::pendingCount() const {
  std::lock_guard lock(mutex_);
  return pendingList_.size();
}

std::uint64_t Prefs::commits() const {
  std::lock_guard lock(mutex_);
  return commits_;
}

void Prefs::beginGroup() {
  std::lock_guard lock(mutex_);
  ++groupDepth_;
}

void Prefs::endGroup() {
  std::lock_guard lock(mutex_);
  if (groupDepth_ > 0) --groupDepth_;
  if (groupDepth_ > 0 || !saveDeferred_) return;
  saveDeferred_ = false;
  saveLocked();
}

Prefs::Load::~Load() {
  for (sqlite3_value* v : badValues) sqlite3_value_free(v);
}

void Prefs::resetForTests() {
  std::lock_guard lock(mutex_);
  saveDeferred_ = false;
  detach();
  pendingList_.clear();
  values_.clear();
}

Prefs::Entry& Prefs::writable(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), Entry{}).first;
  if (!it->second.pending) {
    it->second.pending = true;
    pendingList_.push_back(&*it);
  }
  return it->second;
}

bool Prefs::openLocked(const std::string& path) {
  Load load;
  std::string why;
  bool damaged = false;
  // Values from a previous file go; writes not yet saved anywhere stay and win.
  const auto take = [&](bool asPending) {
    for (auto it = values_.begin(); it != values_.end();)
      it = it->second.pending ? std::next(it) : values_.erase(it);
    for (auto& [key, entry] : load.rows) {
      const auto [it, added] = values_.try_emplace(std::move(key), std::move(entry));
      if (added && asPending) {
        it->second.pending = true;
        pendingList_.push_back(&*it);
      }
    }
  };
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(path, ec) == 0 && !ec)
    Log::info("Prefs: store " + path + " is empty (0 bytes); starting a fresh store");
  // A pipe or a device in the store's place would hang or feed the reader without end.
  const bool foreign = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
  if (foreign) {
    why = "not a regular file";
    damaged = true;
  }
  if (foreign || !attach(path, load, why, damaged)) {
    if (!damaged) {
      // A store that cannot be written (a read-only folder or file) still shows what it saved.
      Load shown;
      std::string readWhy;
      if (std::filesystem::exists(path, ec) && readOnly(path, shown, readWhy)) {
        load.rows = std::move(shown.rows);
        take(false);
        Log::error("Prefs: store " + path + " cannot be written (" + why +
                   "); saved progress is shown, but progress will not be saved");
        return false;
      }
      Log::error("Prefs: cannot open store " + path + ": " + why + "; keeping values in memory");
      return false;
    }
    const std::string aside = SetAside::freePath(path, "damaged");
    std::filesystem::rename(path, aside, ec);
    if (ec) {
      Log::error("Prefs: store " + path + " is damaged (" + why + ") and could not be moved to " +
                 aside + ": " + ec.message() + "; keeping values in memory");
      if (load.unwritable) take(false);
      return false;
    }
    moveSideFile(path + "-wal", aside + "-wal");
    moveSideFile(path + "-journal", aside + "-journal");
    std::filesystem::remove(path + "-shm", ec);
    // A file that opens but refuses writes still reads: its values move into the fresh store.
    Load kept;
    std::swap(kept.rows, load.rows);
    const bool carry = load.unwritable;
    const std::string lead = "Prefs: store " + path + (carry ? " cannot be written (" : " was damaged (") + why +
                             "); moved it to " + aside;
    Load fresh;
    if (!attach(path, fresh, why, damaged)) {
      Log::error(lead + ", but cannot create a fresh store: " + why + "; keeping values in memory");
      if (carry) {
        load.rows = std::move(kept.rows);
        take(false);
      }
      return false;
    }
    if (carry) {
      Log::error(lead + " and copied its " + std::to_string(kept.rows.size()) + " values into a fresh store");
      load.rows = std::move(kept.rows);
      take(true);
      saveLocked();
      return true;
    }
    Log::error(lead + " and started a fresh store");
    load.rows = std::move(fresh.rows);
    load.badKeys.clear();
  }
  if (!load.badKeys.empty()) mendBadRows(load);
  take(false);
  return true;
}

void Prefs::mendBadRows(Load& load) {
  const std::size_t good = load.rows.size();
  const std::string lead = "Prefs: store " + path_ + " holds " + std::to_string(load.badKeys.size()) +
                           " values that cannot be read (" + quoted(load.badKeys) + "); skipped them, kept the other " +
                           std::to_string(good);
  const std::string& copy = load.badCopy;
  if (!load.copyError.empty()) {
    Log::error(lead + "; could not keep a copy at " + copy + " (" + load.copyError + "), so the file is left as it is");
    return;
  }
  sqlite3_stmt* del = nullptr;
  int rc = sqlite3_step(beginStmt_);
  sqlite3_reset(beginStmt_);
  if (rc == SQLITE_DONE) rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE typeof(key) = typeof(?1) AND CAST(key AS BLOB) IS CAST(?1 AS BLOB)", -1, &del, nullptr);
  for (std::size_t i = 0; rc == SQLITE_OK && i < load.badValues.size(); ++i) {
    sqlite3_bind_value(del, 1, load.badValues[i]);
    rc = sqlite3_step(del) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    sqlite3_reset(del);
  }
  sqlite3_finalize(del);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(commitStmt_) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    sqlite3_reset(commitStmt_);
  }
  if (rc != SQLITE_OK) {
    if (!sqlite3_get_autocommit(db_)) {
      sqlite3_step(rollbackStmt_);
      sqlite3_reset(rollbackStmt_);
    }
    Log::error(lead + " and a copy of the file at " + copy + "; removing them from the store failed: " +
               sqlite3_errstr(rc));
    return;
  }
  Log::error(lead + " and a copy of the file at " + copy);
}

bool Prefs::readOnly(const std::string& path, Load& load, std::string& why) {
  // As an address: characters that start a query or fragment, and the escape itself, escaped.
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4] = {};
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  // Read-only first (sees a write-ahead log left behind); immutable when even that needs a
  // side file that cannot be made.
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2((uri + mode).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    bool damaged = false, fresh = false;
    Load attempt;
    const bool ok = rc == SQLITE_OK && readRows(db, attempt, why, damaged, fresh);
    if (rc != SQLITE_OK) why = std::string("open failed: ") + sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    if (ok) {
      load.rows = std::move(attempt.rows);
      return true;
    }
  }
  return false;
}

bool Prefs::readRows(sqlite3* db, Load& load, std::string& why, bool& damaged, bool& fresh) {
  // Records an SQLite failure and reports it.
  const auto fail = [&](int code, const std::string& what) {
    why = what + ": " + sqlite3_errstr(code);
    damaged = isDamage(code);
    return false;
  };
  // Records content that is readable but not a valid store, which counts as damage.
  const auto reject = [&](const std::string& what) {
    why = what;
    damaged = true;
    return false;
  };
  damaged = false;
  // Integrity, read-only: nothing is changed until the file is known to be good.
  sqlite3_stmt* stmt = nullptr;
  int rc = SQLITE_OK;
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "integrity check failed");
  rc = sqlite3_step(stmt);
  std::string verdict = rc == SQLITE_ROW ? columnText(stmt, 0) : std::string();
  std::replace(verdict.begin(), verdict.end(), '\n', ' ');
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return fail(rc, "integrity check failed");
  if (verdict != "ok") return reject("integrity check: " + verdict);

  // Schema: an empty database is new; anything else must be our table, column for column.
  int objects = 0, appId = 0;
  rc = sqlite3_prepare_v2(db,
                          "SELECT (SELECT count(*) FROM sqlite_schema),"
                          " (SELECT application_id FROM pragma_application_id)",
                          -1, &stmt, nullptr);
  if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    objects = sqlite3_column_int(stmt, 0);
    appId = sqlite3_column_int(stmt, 1);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) return fail(rc, "schema read failed");
  fresh = objects == 0 && appId == 0;
  if (!fresh) {
    std::string columns;
    // A key column that is not the primary key cannot take the upsert: count that as damage.
    rc = sqlite3_prepare_v2(db,
                            "SELECT group_concat(name || iif(pk = 1, '*', ''), ',')"
                            " FROM pragma_table_info('prefs')",
                            -1, &stmt, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      columns = columnText(stmt, 0);
      rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return fail(rc, "schema read failed");
    if (appId != kApplicationId || columns != "key*,kind,value")
      return reject("not a prefs store (application id " + std::to_string(appId) +
                    ", columns '" + columns + "')");
    rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "load failed");
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      Entry entry;
      // Types first: reading a column as another type may convert it.
      bool valid = sqlite3_column_type(stmt, 0) == SQLITE_TEXT && sqlite3_column_type(stmt, 1) == SQLITE_INTEGER;
      const int type = sqlite3_column_type(stmt, 2);
      const sqlite3_int64 kind = sqlite3_column_int64(stmt, 1);
      if (kind == int(Kind::Int) && type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        valid = valid && v >= std::numeric_limits<int>::min() &&
                v <= std::numeric_limits<int>::max();
        entry.kind = Kind::Int;
        entry.intValue = static_cast<int>(v);
      } else if (kind == int(Kind::Float) &&
                 (type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL)) {
        // SQLite keeps NaN as NULL.
        entry.kind = Kind::Float;
        entry.floatValue = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                               : static_cast<float>(sqlite3_column_double(stmt, 2));
      } else if (kind == int(Kind::Text) && type == SQLITE_TEXT) {
        entry.kind = Kind::Text;
        entry.text = columnText(stmt, 2);
      } else {
        valid = false;
      }
      if (!valid) {
        // One unreadable value costs only itself: the rest of the progress loads.
        // The key as stored, taken before reading it as text converts it.
        load.badValues.push_back(sqlite3_value_dup(sqlite3_column_value(stmt, 0)));
        load.badKeys.push_back(columnText(stmt, 0));
        continue;
      }
      load.rows.emplace_back(columnText(stmt, 0), std::move(entry));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return fail(rc, "load failed");
  }

  return true;
}

bool Prefs::attach(const std::string& path, Load& load, std::string& why, bool& damaged) {
  damaged = false;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  // Records an SQLite failure, closes the connection and reports it.
  const auto fail = [&](int code, const std::string& what) {
    why = what + (db ? std::string(": ") + sqlite3_errstr(code) : std::string());
    damaged = isDamage(code);
    sqlite3_close_v2(db);
    return false;
  };
  if (rc != SQLITE_OK) return fail(rc, "open failed");
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  sqlite3_extended_result_codes(db, 1);
  bool fresh = false;
  if (!readRows(db, load, why, damaged, fresh)) {
    sqlite3_close_v2(db);
    return false;
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    // Where the folder and the file let us write, the file itself refuses (its header says
    // a later format): every save would fail, so it is set aside like a damaged one.
    load.unwritable = writableHere(path);
    why = load.unwritable ? "it opens read-only though its folder and file are writable" : "read-only file";
    damaged = load.unwritable;
    sqlite3_close_v2(db);
    return false;
  }
  if (!load.badKeys.empty()) {
    // The file as it was, with its write-ahead log, before anything is written to it.
    load.badCopy = SetAside::freePath(path, "bad-rows");
    std::error_code ec;
    std::filesystem::copy_file(path, load.badCopy, ec);
    if (!ec && std::filesystem::exists(path + "-wal", ec))
      std::filesystem::copy_file(path + "-wal", load.badCopy + "-wal", ec);
    if (ec) load.copyError = ec.message();
  }

  // Durability: a commit that returned survives a killed process (and power loss).
  if ((rc = execSql(db, "PRAGMA synchronous=FULL")) != SQLITE_OK)
    return fail(rc, "journal setup failed");
  // A new store stays an empty file until its first save switches it to the write-ahead log
  // and makes the table: a start that saves nothing writes and syncs nothing, and a crash
  // before the first save loses nothing, as nothing was saved yet.
  if (!fresh && (rc = useWriteAheadLog(db)) != SQLITE_ROW) return fail(rc, "journal setup failed");
  db_ = db;
  path_ = path;
  schemaPending_ = fresh;
  if ((rc = prepareStatements()) != SQLITE_OK) {
    for (sqlite3_stmt* s : {beginStmt_, commitStmt_, rollbackStmt_, upsertStmt_}) sqlite3_finalize(s);
    beginStmt_ = commitStmt_ = rollbackStmt_ = upsertStmt_ = nullptr;
    db_ = nullptr;
    path_.clear();
    return fail(rc, "statement setup failed");
  }
  return true;
}

int Prefs::useWriteAheadLog(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  return rc;
}

int Prefs::prepareStatements() {
  int rc = prepare(db_, "BEGIN IMMEDIATE", &beginStmt_);
  if (rc == SQLITE_OK) rc = prepare(db_, "COMMIT", &commitStmt_);
  if (rc == SQLITE_OK) rc = prepare(db_, "ROLLBACK", &rollbackStmt_);
  if (rc == SQLITE_OK && !schemaPending_) rc = prepareUpsert();
  return rc;
}

int Prefs::prepareUpsert() {
  return prepare(db_,
                 "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
                 " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                 &upsertStmt_);
}

int Prefs::createSchema() {
  const std::string create =
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL,"
      " kind INTEGER NOT NULL, value) WITHOUT ROWID;"
      "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
      "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
  return execSql(db_, create.c_str());
}

void Prefs::saveLocked() {
  if (!db_ || pendingList_.empty()) return;
  // Logs a failed step, rolls back and leaves every write pending for the next save.
  const auto fail = [&](const char* what) {
    Log::error("Prefs: saving " + std::to_string(pendingList_.size()) + " keys to " + path_ +
               " failed at " + what + ": " + sqlite3_errmsg(db_) + "; values kept in memory");
    if (!sqlite3_get_autocommit(db_)) {
      sqlite3_step(rollbackStmt_);
      sqlite3_reset(rollbackStmt_);
    }
  };
  if (schemaPending_ && useWriteAheadLog(db_) != SQLITE_ROW) return fail("journal setup");
  const int beginRc = sqlite3_step(beginStmt_);
  sqlite3_reset(beginStmt_);
  if (beginRc != SQLITE_DONE) return fail("begin");
  if (schemaPending_) {
    // A new store's table is made by its first save, in the same transaction.
    if (createSchema() != SQLITE_OK || prepareUpsert() != SQLITE_OK) {
      fail("create");
      sqlite3_finalize(upsertStmt_);
      upsertStmt_ = nullptr;
      return;
    }
  }
  for (const Node* node : pendingList_) {
    const std::string& key = node->first;
    const Entry& entry = node->second;
    sqlite3_bind_text(upsertStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsertStmt_, 2, static_cast<int>(entry.kind));
    switch (entry.kind) {
      case Kind::Int: sqlite3_bind_int(upsertStmt_, 3, entry.intValue); break;
      case Kind::Float:
        if (std::isnan(entry.floatValue))
          sqlite3_bind_null(upsertStmt_, 3);
        else
          sqlite3_bind_double(upsertStmt_, 3, static_cast<double>(entry.floatValue));
        break;
      case Kind::Text:
        sqlite3_bind_text(upsertStmt_, 3, entry.text.data(), static_cast<int>(entry.text.size()),
                          SQLITE_STATIC);
        break;
    }
    const int rc = sqlite3_step(upsertStmt_);
    sqlite3_reset(upsertStmt_);
    sqlite3_clear_bindings(upsertStmt_);
    if (rc != SQLITE_DONE) return fail("write");
  }
  const int commitRc = sqlite3_step(commitStmt_);
  sqlite3_reset(commitStmt_);
  if (commitRc != SQLITE_DONE) {
    fail("commit");
    if (schemaPending_) {
      sqlite3_finalize(upsertStmt_);
      upsertStmt_ = nullptr;
    }
    return;
  }
  schemaPending_ = false;
  for (Node* node : pendingList_) node->second.pending = false;
  pendingList_.clear();
  ++commits_;
}

void Prefs::detach() {
  for (sqlite3_stmt* s : {beginStmt_, commitStmt_, rollbackStmt_, upsertStmt_})
    sqlite3_finalize(s);
  beginStmt_ = commitStmt_ = rollbackStmt_ = upsertStmt_ = nullptr;
  if (db_ && sqlite3_close_v2(db_) != SQLITE_OK)
    Log::error("Prefs: closing " + path_ + " failed: " + sqlite3_errmsg(db_));
  db_ = nullptr;
  path_.clear();
  schemaPending_ = false;
}

}  // namespace engine
