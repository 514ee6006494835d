/*
 * Events logged by callers wait in a queue under one mutex, and a single worker thread swaps that
 * queue out and writes it to SQLite, one transaction per batch. Progress is counted in serials:
 * the worker moves the written serial up to the queued one after each batch, whether it was
 * committed, kept in memory or lost, and flush waits on that. When the database cannot be opened,
 * or a write fails for a reason other than corruption, the run stays in memory from then on, with
 * ids that continue after the file's newest. Reads normally flush first, then use their own
 * read-only connection.
 */
#include "platform/services/SqliteAnalytics.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/engine/SetAside.h"

namespace services {
namespace {

using engine::Log;

// The inserts give no id, so SQLite numbers each row itself, one above the largest id present.
// Reading by "id greater than" and numbering the kept events both rely on that rising order.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    " id INTEGER PRIMARY KEY, time REAL NOT NULL, session TEXT NOT NULL,"
    " name TEXT NOT NULL, parameters TEXT NOT NULL)";

double systemNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Parameters as stored: a JSON array of [name, value] pairs, texts as strings, doubles as numbers.
std::string encode(const std::vector<EventParameter>& parameters) {
  nlohmann::json list = nlohmann::json::array();
  for (const EventParameter& p : parameters) {
    if (const auto* text = std::get_if<std::string>(&p.value))
      list.push_back({p.name, *text});
    else
      list.push_back({p.name, std::get<double>(p.value)});
  }
  // The replace handler turns invalid UTF-8 into a replacement character. The default handler
  // would throw, and an exception leaving the worker thread ends the process.
  return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<EventParameter> decode(const std::string& text) {
  std::vector<EventParameter> out;
  // With exceptions off, bad text yields a discarded value, which is not an array, so a damaged
  // row reads as an event without parameters.
  const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
  if (!list.is_array()) return out;
  for (const nlohmann::json& pair : list) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) continue;
    if (pair[1].is_string())
      out.push_back({pair[0].get<std::string>(), pair[1].get<std::string>()});
    else if (pair[1].is_number())
      out.push_back({pair[0].get<std::string>(), pair[1].get<double>()});
  }
  return out;
}

std::string columnText(sqlite3_stmt* stmt, int col) {
  // The text is fetched before its byte count, so the count is that of the UTF-8 form. Null comes
  // back for an SQL NULL and becomes an empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

// Opens `path` for writing with the events table in place; the error text and code when it cannot.
sqlite3* attach(const std::string& path, std::string& why, int& code) {
  sqlite3* db = nullptr;
  code = SQLITE_OK;
  // A pipe or a device in the database's place would hang the worker or feed it without end.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    why = "not a regular file";
    // This code makes isCorrupt true, so openWriter moves a directory or a pipe aside just as it
    // does a damaged database.
    code = SQLITE_NOTADB;
    return nullptr;
  }
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite may open a write-protected file read-only and still report success, so this is asked
  // explicitly; otherwise the trouble would show only at a later write.
  if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) rc = SQLITE_READONLY;
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  // A killed process keeps every committed batch; only a power loss may cost the last ones.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  // CREATE TABLE IF NOT EXISTS does not look into a table that is already there. This query makes
  // SQLite read it, so a damaged table or one without an id column fails here, and the id bound
  // spares a full scan.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM events WHERE id < 0", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    return db;
  }
  // The handle is null only when SQLite could not allocate it. The message is copied into `why`
  // before the close, because its memory belongs to the connection.
  why = rc == SQLITE_READONLY ? "read-only" : db ? sqlite3_errmsg(db) : "out of memory";
  code = rc;
  sqlite3_close(db);
  return nullptr;
}

// True for the failures that mean the file itself is not a usable database, rather than
// trouble around it (a full disk, a read-only folder, a lock held elsewhere).
bool isCorrupt(int code) {
  // The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267, and
  // 267 & 0xff gives 11, SQLITE_CORRUPT.
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Moves a side file along with its database; removes it when it cannot be moved.
void moveSideFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  if (!std::filesystem::exists(from, ec)) return;
  std::filesystem::rename(from, to, ec);
  if (ec) std::filesystem::remove(from, ec);
}

}  // namespace

SqliteAnalytics::SqliteAnalytics(std::string path, std::string session, Settings settings)
    : path_(std::move(path)), session_(std::move(session)), settings_(std::move(settings)) {
  if (!settings_.wallClock) settings_.wallClock = systemNow;
  // With 0 the worker's wait condition would hold even for an empty queue, and its loop would spin
  // without sleeping.
  if (settings_.wakeBatch == 0) settings_.wakeBatch = 1;
  std::error_code ec;
  // Asked before the worker starts, since the worker may create the file. lastId and eventsAfter
  // use the answer to return at once when there can be nothing to read.
  existed_ = std::filesystem::exists(path_, ec);
  worker_ = std::thread([this] { run(); });
}

SqliteAnalytics::~SqliteAnalytics() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  // The worker returns only after a pass that saw stopping_ and left the queue empty. Both
  // connections are closed after the join, so no write can still be using them.
  worker_.join();
  if (reader_) sqlite3_close(reader_);
  if (writer_) sqlite3_close(writer_);
}

sqlite3* SqliteAnalytics::openWriter() {
  std::string why;
  int code = SQLITE_OK;
  if (sqlite3* db = attach(path_, why, code)) return db;
  const std::string memory = "; this run's events are kept in memory (the newest " +
                             std::to_string(settings_.maxInMemory) + ")";
  std::error_code ec;
  if (isCorrupt(code) && std::filesystem::exists(path_, ec)) {
    const std::string aside = engine::SetAside::freePath(path_, "damaged");
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
      Log::error("Analytics: database " + path_ + " is damaged (" + why + ") and could not be set aside as " + aside +
                 " (" + ec.message() + ")" + memory);
      return nullptr;
    }
    // The write-ahead log can hold committed pages that are not yet in the main file, so it goes
    // with the damaged database and cannot be taken for the fresh one's. The -shm file is only an
    // index SQLite rebuilds, so it is deleted.
    moveSideFile(path_ + "-wal", aside + "-wal");
    std::filesystem::remove(path_ + "-shm", ec);
    if (sqlite3* db = attach(path_, why, code)) {
      Log::error("Analytics: database " + path_ + " was damaged; set aside as " + aside + " and started afresh");
      return db;
    }
    Log::error("Analytics: database " + path_ + " was damaged and set aside as " + aside +
               ", but a fresh one cannot be made (" + why + ")" + memory);
    return nullptr;
  }
  Log::error("Analytics: cannot write to " + path_ + " (" + why + ")" + memory);
  return nullptr;
}

void SqliteAnalytics::logEvent(std::string_view name, std::span<const EventParameter> parameters) {
  const double now = settings_.wallClock();
  std::unique_lock lock(mutex_);
  if (queue_.count() >= settings_.maxQueued) {
    ++dropped_;
    // Only the first drop of a full spell logs; run arms the warning again once the queue has
    // drained. The lock is let go before logging so the worker is not held up.
    const bool warn = !std::exchange(warnedFull_, true);
    lock.unlock();
    if (warn) Log::error("Analytics: the event queue is full; new events are dropped until the disk catches up");
    return;
  }
  queue_.append(now, name, parameters);
  ++queuedSerial_;
  // Equality notifies once as the count reaches the threshold: with 512, the 512th event wakes the
  // worker and the 513th does not. A worker busy writing misses nothing, as it checks the count
  // again before it sleeps.
  const bool wake = queue_.count() == settings_.wakeBatch;
  lock.unlock();
  if (wake) wake_.notify_one();
}

void SqliteAnalytics::flush() {
  std::unique_lock lock(mutex_);
  // Pause and quit also wait for the database to be made, so no file appears after them.
  written_.wait(lock, [&] { return opened_; });
  // The target is fixed here, so events logged during the wait do not prolong it. With 120 queued
  // and 100 written, it returns once the worker reaches 120. Dropped events have no serial and are
  // not waited for.
  const std::uint64_t wanted = queuedSerial_;
  if (writtenSerial_ >= wanted) return;
  flushWanted_ = true;
  wake_.notify_one();
  written_.wait(lock, [&] { return writtenSerial_ >= wanted; });
}

bool SqliteAnalytics::isOpen() const {
  waitOpened();
  // Readable without the lock because the worker sets writer_ before opened_ and does not change
  // it afterwards. It stays set when a later write failure moves the run to memory; inMemory
  // reports that case.
  return writer_ != nullptr;
}

void SqliteAnalytics::waitOpened() const {
  std::unique_lock lock(mutex_);
  written_.wait(lock, [&] { return opened_; });
}

void SqliteAnalytics::run() {
  const auto interval = std::chrono::duration<double>(settings_.commitIntervalSeconds);
  EventBuffer batch;
  // Opened before the lock is taken, so logEvent can queue events while the disk is slow.
  sqlite3* const writer = openWriter();
  const std::int64_t stored = writer ? 0 : storedLastId();
  std::unique_lock lock(mutex_);
  writer_ = writer;
  memoryOnly_ = writer == nullptr;
  keptId_ = stored;
  opened_ = true;
  written_.notify_all();
  while (true) {
    wake_.wait_for(lock, interval, [&] { return stopping_ || flushWanted_ || queue_.count() >= settings_.wakeBatch; });
    // Read once per pass. If the destructor sets stopping_ while this batch is being written,
    // `last` is still false and another pass collects what was queued meanwhile.
    const bool last = stopping_;
    flushWanted_ = false;
    // Trade buffers: the main thread goes on logging into the one just written.
    batch.clear();
    batch.swap(queue_);
    const std::size_t count = batch.count();
    // Taken under the same lock as the swap, so it covers exactly the events up to this batch.
    // Read after the write, it would include newer events and let flush return too early.
    const std::uint64_t serial = queuedSerial_;
    // The warning is armed again only below half the limit, under 100000 for a limit of 200000, so
    // a queue hovering near full does not log repeatedly.
    if (warnedFull_ && count < settings_.maxQueued / 2) warnedFull_ = false;
    if (memoryOnly_) {
      keep(batch);
      writtenSerial_ = serial;
      written_.notify_all();
      if (last && queue_.count() == 0) return;
      continue;
    }
    lock.unlock();
    const int rc = count > 0 ? write(batch) : SQLITE_OK;
    const bool trouble = rc != SQLITE_OK && !isCorrupt(rc);
    if (trouble) {
      Log::error("Analytics: cannot write to " + path_ + " (" + sqlite3_errstr(rc) + "); this run's events are kept in memory (the newest " +
                 std::to_string(settings_.maxInMemory) + ")");
      // Must run while the lock is released, because keepInMemory locks the same non-recursive
      // mutex.
      keepInMemory();
    }
    const std::uint64_t done = rc == SQLITE_OK ? count : 0;
    lock.lock();
    // The failed transaction was rolled back as a whole, so keeping the full batch does not
    // duplicate rows in the file.
    if (trouble) keep(batch);
    committed_ += done;
    // Advanced even when the write failed; otherwise flush would wait forever for a batch that is
    // not tried again.
    writtenSerial_ = serial;
    written_.notify_all();
    // The callback runs with mutex_ held, so it must not call methods of this object that lock it,
    // such as logEvent or committed: they would deadlock.
    if (done > 0 && settings_.onCommitted) settings_.onCommitted(committed_);
    if (last && queue_.count() == 0) return;
  }
}

void SqliteAnalytics::keepInMemory() {
  const std::int64_t stored = storedLastId();
  std::lock_guard lock(mutex_);
  memoryOnly_ = true;
  // The larger value keeps ids from going back. If the file's newest id is 340, the first kept
  // event gets 341.
  keptId_ = std::max(keptId_, stored);
}

std::int64_t SqliteAnalytics::storedLastId() const {
  sqlite3* db = nullptr;
  std::int64_t last = 0;
  std::error_code ec;
  if (std::filesystem::is_regular_file(path_, ec) &&
      sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT max(id) FROM events", -1, &select, nullptr) == SQLITE_OK &&
        sqlite3_step(select) == SQLITE_ROW)
      last = sqlite3_column_int64(select, 0);
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return last;
}

int SqliteAnalytics::write(const EventBuffer& batch) {
  if (!writer_) return SQLITE_CANTOPEN;
  sqlite3_stmt* insert = nullptr;
  if (const int rc = sqlite3_prepare_v2(writer_, "INSERT INTO events(time, session, name, parameters) VALUES(?,?,?,?)", -1,
                                        &insert, nullptr);
      rc != SQLITE_OK) {
    Log::error(std::string("Analytics: could not write events: ") + sqlite3_errmsg(writer_));
    return rc;
  }
  int failure = SQLITE_OK;
  bool ok = sqlite3_exec(writer_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  std::string encoded;
  batch.forEach([&](double time, std::string_view name, const std::vector<EventParameter>& parameters) {
    // forEach carries on through the batch after a failure, so the remaining events are skipped
    // here and the transaction is rolled back below.
    if (!ok) return;
    encoded = encode(parameters);
    sqlite3_bind_double(insert, 1, time);
    // SQLITE_STATIC means SQLite does not copy the bytes, so the session, name and encoded text
    // must stay unchanged until the step is done.
    sqlite3_bind_text(insert, 2, session_.data(), static_cast<int>(session_.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 3, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 4, encoded.data(), static_cast<int>(encoded.size()), SQLITE_STATIC);
    ok = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
  });
  sqlite3_finalize(insert);
  if (ok) ok = sqlite3_exec(writer_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    // Read before the ROLLBACK, which runs on the same connection and would replace the error code
    // and message.
    failure = sqlite3_errcode(writer_);
    // A failed batch must not return SQLITE_OK, because run would count it as committed.
    if (failure == SQLITE_OK) failure = SQLITE_ERROR;
    // Trouble around the file keeps the batch in memory; only a damaged file loses it.
    if (isCorrupt(failure)) Log::error(std::string("Analytics: a batch of events was lost: ") + sqlite3_errmsg(writer_));
    sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return failure;
}

void SqliteAnalytics::keep(const EventBuffer& batch) {
  batch.forEach([&](double time, std::string_view name, const std::vector<EventParameter>& parameters) {
    LoggedEvent e;
    e.id = ++keptId_;
    e.time = time;
    e.session = session_;
    e.name = std::string(name);
    e.parameters = parameters;
    kept_.push_back(std::move(e));
  });
  if (kept_.size() <= settings_.maxInMemory) return;
  // Ids rise along kept_, so the oldest are at the front: with 20300 kept and a limit of 20000,
  // the first 300 go. The rest keep their ids.
  kept_.erase(kept_.begin(), kept_.begin() + std::ptrdiff_t(kept_.size() - settings_.maxInMemory));
  if (!std::exchange(warnedKept_, true))
    Log::error("Analytics: more than " + std::to_string(settings_.maxInMemory) +
               " events are kept in memory; the oldest are let go");
}

bool SqliteAnalytics::inMemory() const {
  waitOpened();
  std::lock_guard lock(mutex_);
  return memoryOnly_;
}

sqlite3* SqliteAnalytics::reader() {
  if (!reader_ && sqlite3_open_v2(path_.c_str(), &reader_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle that needs closing. Resetting it to null lets the
    // next call try again.
    sqlite3_close(reader_);
    reader_ = nullptr;
  }
  return reader_;
}

std::int64_t SqliteAnalytics::lastId() {
  {
    std::lock_guard lock(mutex_);
    if (!opened_ && !existed_ && queuedSerial_ == 0) return 0;
  }
  flush();
  {
    std::lock_guard lock(mutex_);
    // keptId_ starts from the file's newest id, so it is the newest overall even when nothing has
    // been kept yet.
    if (memoryOnly_) return keptId_;
  }
  sqlite3_stmt* select = nullptr;
  std::int64_t last = 0;
  std::error_code ec;
  if (std::filesystem::is_regular_file(path_, ec) && reader() && sqlite3_prepare_v2(reader_, "SELECT max(id) FROM events", -1, &select, nullptr) == SQLITE_OK &&
      sqlite3_step(select) == SQLITE_ROW)
    last = sqlite3_column_int64(select, 0);
  sqlite3_finalize(select);
  return last;
}

std::vector<LoggedEvent> SqliteAnalytics::eventsAfter(std::int64_t afterId) {
  {
    // A database that did not exist holds no earlier run's events, and this run's are all
    // still queued: no need to wait for the worker to make it.
    std::lock_guard lock(mutex_);
    if (!opened_ && !existed_ && queuedSerial_ == 0) return {};
  }
  waitOpened();
  flush();
  std::vector<LoggedEvent> out;
  // What the file holds, then what this run keeps in memory (numbered after the file's).
  const auto appendKept = [&] {
    std::lock_guard lock(mutex_);
    for (const LoggedEvent& e : kept_)
      if (e.id > afterId) out.push_back(e);
    return out;
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path_, ec) || !reader()) return appendKept();
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(reader_, "SELECT id, time, session, name, parameters FROM events WHERE id > ? ORDER BY id", -1,
                         &select, nullptr) != SQLITE_OK)
    return appendKept();
  sqlite3_bind_int64(select, 1, afterId);
  // The loop ends on any result other than a row, so an error midway returns the events read so
  // far, followed by the kept ones.
  while (sqlite3_step(select) == SQLITE_ROW) {
    LoggedEvent e;
    e.id = sqlite3_column_int64(select, 0);
    e.time = sqlite3_column_double(select, 1);
    e.session = columnText(select, 2);
    e.name = columnText(select, 3);
    e.parameters = decode(columnText(select, 4));
    out.push_back(std::move(e));
  }
  // Finalizing ends the read transaction; left open, it would keep the write-ahead log from being
  // fully checkpointed.
  sqlite3_finalize(select);
  return appendKept();
}

std::uint64_t SqliteAnalytics::committed() const {
  std::lock_guard lock(mutex_);
  return committed_;
}

std::uint64_t SqliteAnalytics::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

std::string SqliteAnalytics::newSessionId() {
  // Milliseconds, a dash and the process id, as in "1700000000000-4321"; the id separates
  // processes started in the same millisecond.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) + "-" +
         std::to_string(::getpid());
}

}  // namespace services
