#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/RemoteConfig.h"
#include "platform/services/RemoteTemplate.h"
#include "platform/services/RemoteValues.h"
#include "platform/services/ServiceQueue.h"

namespace services {

// Remote configuration read from a template file (data/remote_config.json) or an http(s)
// address, on a worker thread so no frame waits. Activated values are kept in a cache file
// that the next run starts from. A change of the template while the game runs reaches
// subscribers as a real-time update: the file's time stamp is watched, the server is asked
// again on a timer with the validators of its last answer, so an unchanged template costs a
// 304 and no update. A fetch or poll that fails, or brings a refused template, keeps the
// values in force and logs one line for the whole run of failures.
class LocalRemoteConfig final : public RemoteConfig {
public:
  // Where the template comes from and how long a fetch may take.
  struct Settings {
    std::string source;                   // template file path, or an http:// or https:// address
    std::string cachePath;                // activated values kept for the next run; empty: none
    std::string os = "android";           // this device's `device.os`
    double connectTimeoutSeconds = 5.0;   // longest wait to reach the server
    double totalTimeoutSeconds = 10.0;    // longest a fetch may take in all
    double watchIntervalSeconds = 1.0;    // how often the template file's time stamp is looked at; 0: never
    double pollIntervalSeconds = 60.0;    // engine-clock seconds from one server answer to the next ask; 0: never
    remotetemplate::Limits limits;        // what a template may hold
  };

  // Starts the worker; the cache, when there is one, gives the first active values.
  LocalRemoteConfig(Settings settings, std::unique_ptr<ServiceQueue> queue);
  // Stops the worker, abandoning a fetch in flight.
  ~LocalRemoteConfig() override;
  LocalRemoteConfig(const LocalRemoteConfig&) = delete;
  LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;

  void setDefaults(const std::map<std::string, RemoteDefault>& defaults, Done done) override;
  void fetch(double cacheExpirationSeconds, FetchDone done) override;
  FetchStatus lastFetchStatus() const override { return status_; }
  void activate(ActivateDone done) override;
  RemoteValue getValue(std::string_view key) const override { return values_.get(key); }
  std::vector<std::string> keys() const override { return values_.keys(); }
  SubscriptionId subscribe(UpdateHandler handler) override { return updates_.subscribe(std::move(handler)); }
  void unsubscribe(SubscriptionId id) override { updates_.unsubscribe(id); }
  std::size_t subscribers() const override { return updates_.count(); }

  // Looks at the template file's time stamp now instead of at the next interval.
  void checkForUpdate();
  // Fetches started over the network or from the file (cache hits not counted).
  std::size_t fetchesStarted() const { return fetchesStarted_; }
  // Times the server has been asked again for a changed template.
  std::size_t pollsStarted() const { return pollsStarted_; }
  // True while the server is being asked again and has not answered.
  bool pollInFlight() const { return pollInFlight_; }

private:
  // What one read of the template gave.
  struct Loaded {
    remotetemplate::Result result;  // values or the refusal
    ConfigUpdateError failure = ConfigUpdateError::None;  // unreachable or refused, when not ok
    bool changed = false;           // the server's values differ from its last good answer (or there was none)
  };

  // Reads and checks the template (worker thread).
  Loaded loadTemplate();
  // Asks the server for the template, conditionally once it answered well (worker thread).
  Loaded loadFromServer();
  // Ends a fetch on the main thread.
  void finishFetch(const Loaded& loaded);
  // Sets the timer of the next poll of an http(s) template, unless one is set or running.
  void armPoll();
  // The poll timer ran out: asks the server again on the worker.
  void startPoll();
  // Ends a poll on the main thread: a changed template is an update, a failure keeps the values.
  void finishPoll(const Loaded& loaded);
  // Logs a failure when it starts a run of failures; true when it did.
  bool noteFailure(const std::string& line);
  // Looks at the template file and, when it changed, reads it and posts an update (worker thread).
  void watchTemplate();
  // Hands `job` to the worker.
  void enqueue(std::function<void()> job);
  // The worker's loop.
  void run();
  // Reads the cache of an earlier run into the active values.
  void readCache();
  // Writes the active values to the cache file (worker thread).
  void writeCache(const RemoteValues::Map& values);

  Settings settings_;                            // source, timeouts, bounds
  std::unique_ptr<ServiceQueue> queue_;          // delivers continuations
  RemoteValues values_;                          // defaults, fetched and active values
  Signal<const ConfigUpdate&> updates_;          // configuration-update handlers
  FetchStatus status_ = FetchStatus::Pending;    // how the last fetch ended
  std::optional<double> lastSuccess_;            // clock reading of the last successful fetch
  std::vector<FetchDone> waiting_;               // continuations of the fetch in flight
  bool inFlight_ = false;                        // a fetch runs on the worker
  std::size_t fetchesStarted_ = 0;               // fetches handed to the worker
  bool pollArmed_ = false;                       // the next poll's timer runs
  bool pollInFlight_ = false;                    // a poll runs on the worker
  std::size_t pollsStarted_ = 0;                 // polls handed to the worker
  bool failing_ = false;                         // the last fetch or poll failed; its line is written

  // Worker thread only: the template file as last read.
  bool seen_ = false;                            // the file has been read once
  std::int64_t seenStamp_ = 0;                   // modification time, in file-clock ticks
  std::uintmax_t seenSize_ = 0;                  // size in bytes
  // Worker thread only: the server's last good answer and its validators.
  std::optional<RemoteValues::Map> lastGood_;    // values it gave this device
  std::string etag_;                             // its ETag, sent back as If-None-Match
  std::string lastModified_;                     // its Last-Modified, sent back as If-Modified-Since

  std::mutex mutex_;                             // guards jobs_ and stopping_
  std::condition_variable wake_;                 // wakes the worker
  std::deque<std::function<void()>> jobs_;       // waiting for the worker
  bool stopping_ = false;                        // the destructor runs
  std::atomic<bool> cancel_{false};              // abandons a transfer in flight
  std::thread worker_;                           // runs fetches, watches, cache writes
};

}  // namespace services
