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
    std::function<double()> wallClock;     // Unix time in seconds; empty: the system clock
    std::function<void(std::uint64_t)> onCommitted;  // on the worker after each batch, with the run's committed total
  };

  // Opens or creates the database at `path` (a damaged one is set aside) for the run `session`,
  // on the worker, so the game's start never waits for the disk.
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

  // True while the database is open for writing; waits for the worker to have opened it.
  bool isOpen() const;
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
  // Writes a batch in one transaction; false when the database refused it.
  bool write(const EventBuffer& batch);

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
  std::thread worker_;                  // writes batches
};

}  // namespace services
