#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/Analytics.h"
#include "platform/services/EventBuffer.h"

struct sqlite3;

namespace services {

// Analytics kept on the device: every event (time, session id, name, parameters) goes into
// an SQLite database. The main thread only queues; a worker thread writes the queue in one
// transaction at least every `commitInterval`, so a killed process loses at most that much.
class SqliteAnalytics final : public Analytics {
public:
  // How the store behaves; the defaults are the game's.
  struct Settings {
    double commitIntervalSeconds = 0.25;   // longest time an event waits in memory
    std::size_t wakeBatch = 512;           // queued events that wake the worker early
    std::size_t maxQueued = 200000;        // events held while the disk is slow; more are dropped
    std::size_t maxInMemory = 20000;       // events kept in memory when the database cannot be written
    std::function<double()> wallClock;     // Unix time in seconds; empty: the system clock
    std::function<void(std::uint64_t)> onCommitted;  // on the worker after each batch, with the run's committed total
  };

  // Opens or creates the database at `path` for the run `session`, on the worker, so the
  // game's start never waits for the disk. Only a file SQLite reports as corrupt is set aside
  // (`analytics.db.damaged-YYYYMMDD-HHMMSS`, never over an earlier one); when the database
  // cannot be written (a full disk, a read-only folder) this run's events stay in memory, the
  // newest `maxInMemory` of them.
  SqliteAnalytics(std::string path, std::string session, Settings settings);
  // Opens with the game's settings.
  SqliteAnalytics(std::string path, std::string session) : SqliteAnalytics(std::move(path), std::move(session), Settings{}) {}
  // Writes what is queued, then stops the worker.
  ~SqliteAnalytics() override;
  SqliteAnalytics(const SqliteAnalytics&) = delete;
  SqliteAnalytics& operator=(const SqliteAnalytics&) = delete;

  using Analytics::logEvent;
  void logEvent(std::string_view name, std::span<const EventParameter> parameters) override;
  // Waits until the database is open and every event queued so far is committed.
  void flush() override;
  std::vector<LoggedEvent> eventsAfter(std::int64_t afterId) override;
  std::int64_t lastId() override;

  // True while the database is open for writing; waits for the worker to have opened it.
  bool isOpen() const;
  // True when this run's events are kept in memory only; waits for the worker to have tried the database.
  bool inMemory() const;
  // Events committed so far by this object.
  std::uint64_t committed() const;
  // Events dropped because the queue was full.
  std::uint64_t dropped() const;
  // A fresh session id for a run: the start time and the process id.
  static std::string newSessionId();

private:
  // Opens (or sets aside and recreates) the database; null when even that fails.
  sqlite3* openWriter();
  // Waits until the worker has tried to open the database.
  void waitOpened() const;
  // The worker's loop: open the database, then wait, swap the queue out, write it in one transaction.
  void run();
  // Writes a batch in one transaction; SQLITE_OK, or the code the database refused it with.
  int write(const EventBuffer& batch);
  // From now on this run's events stay in memory, numbered after the file's newest.
  void keepInMemory();
  // The newest event id in the file, 0 when it cannot be read.
  std::int64_t storedLastId() const;
  // Keeps a batch in memory, the newest `maxInMemory` events; with the lock held.
  void keep(const EventBuffer& batch);
  // The reader's connection, opened on first use; null when the file cannot be read.
  sqlite3* reader();

  std::string path_;                    // database file
  std::string session_;                 // this run's session id
  Settings settings_;                   // timings and bounds
  sqlite3* writer_ = nullptr;           // the worker's connection, set by it before `opened_`
  sqlite3* reader_ = nullptr;           // the main thread's connection for eventsAfter

  mutable std::mutex mutex_;            // guards everything below
  std::condition_variable wake_;        // wakes the worker
  mutable std::condition_variable written_;     // tells flush a batch is in, and that the database is open
  EventBuffer queue_;                   // logged, not yet taken by the worker
  std::uint64_t queuedSerial_ = 0;      // events queued so far
  std::uint64_t writtenSerial_ = 0;     // events the worker has finished with
  std::uint64_t committed_ = 0;         // events committed
  std::uint64_t dropped_ = 0;           // events dropped on a full queue
  bool flushWanted_ = false;            // someone waits in flush
  bool stopping_ = false;               // the destructor runs
  bool opened_ = false;                 // the worker has tried to open the database
  bool existed_ = false;                // the database file was there before this run
  bool warnedFull_ = false;             // the full-queue line was written
  bool memoryOnly_ = false;             // the database could not be opened for writing
  std::vector<LoggedEvent> kept_;       // this run's events when memoryOnly_, oldest first
  std::int64_t keptId_ = 0;             // id of the newest event kept in memory
  bool warnedKept_ = false;             // the line about dropping the oldest kept events was written
  std::thread worker_;                  // writes batches
};

}  // namespace services
