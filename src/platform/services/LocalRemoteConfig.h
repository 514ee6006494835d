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
// that the next run starts from; a change of the template file while the game runs reaches
// subscribers as a real-time update. A fetch that fails or brings a refused template keeps
// the values in force and logs one line.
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

private:
  // What one read of the template gave.
  struct Loaded {
    remotetemplate::Result result;  // values or the refusal
  };

  // Reads and checks the template (worker thread).
  Loaded loadTemplate();
  // Ends a fetch on the main thread.
  void finishFetch(const Loaded& loaded);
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

  // Worker thread only: the template file as last read.
  bool seen_ = false;                            // the file has been read once
  std::int64_t seenStamp_ = 0;                   // modification time, in file-clock ticks
  std::uintmax_t seenSize_ = 0;                  // size in bytes

  std::mutex mutex_;                             // guards jobs_ and stopping_
  std::condition_variable wake_;                 // wakes the worker
  std::deque<std::function<void()>> jobs_;       // waiting for the worker
  bool stopping_ = false;                        // the destructor runs
  std::atomic<bool> cancel_{false};              // abandons a transfer in flight
  std::thread worker_;                           // runs fetches, watches, cache writes
};

}  // namespace services
