/*
 * Keeps configuration values in step with a template that is either a local file or a web address.
 * One worker thread takes jobs from jobs_ to load and parse the template or write the cache, and
 * hands results back through queue_, whose callbacks update values_, the status and the timers.
 * What was last seen of the file or server is touched only by worker jobs, so mutex_ guards just
 * jobs_ and stopping_. A web template is asked again by a timer, a file is watched from the
 * worker's loop. activate() queues the cache write that the next start reads back.
 */
#include "platform/services/LocalRemoteConfig.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/engine/JsonKeys.h"
#include "platform/engine/Log.h"
#include "platform/services/HttpFetcher.h"

namespace services {
namespace fs = std::filesystem;
using engine::Log;

namespace {

// Reads a whole file of at most `maxBytes`; the reason when it cannot.
bool readFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& why) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    why = "cannot read " + path + ": " + ec.message();
    return false;
  }
  // Checked before reading, so an oversized file is never loaded into memory.
  if (size > maxBytes) {
    why = path + " is " + std::to_string(size) + " bytes, more than " + std::to_string(maxBytes);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  // Catches a file that could not be opened. An empty file passes: inserting nothing marks `all`
  // as failed, not `in`, and the text is simply empty.
  if (!in && !in.eof()) {
    why = "cannot read " + path;
    return false;
  }
  text = all.str();
  return true;
}

std::string fileName(const std::string& source) { return fs::path(source).filename().string(); }

// A validator of the server's answer as it may be sent back: printable, of a sound length;
// anything else is not kept, and the next ask is a plain one.
std::string validator(const std::map<std::string, std::string>& headers, const std::string& name) {
  // `name` must be in lower case, as HttpFetcher stores the header names.
  const auto it = headers.find(name);
  if (it == headers.end() || it->second.empty() || it->second.size() > 256) return {};
  // The value goes into a request header, where a line break would start another one. Bytes above
  // 0x7e fail whether char is signed or not: they are either negative or too large.
  for (const char c : it->second)
    if (c < 0x20 || c > 0x7e) return {};
  return it->second;
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(Settings settings, std::unique_ptr<ServiceQueue> queue)
    : settings_(std::move(settings)), queue_(std::move(queue)) {
  if (!queue_) queue_ = std::make_unique<ServiceQueue>();
  // Read before the worker exists, so the cached values are in place without a lock.
  readCache();
  worker_ = std::thread([this] { run(); });
}

LocalRemoteConfig::~LocalRemoteConfig() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the worker cannot miss it between testing its wait condition and
    // falling asleep.
    stopping_ = true;
  }
  // Stops a download under way through its progress callback, and makes a queued one return before
  // it is sent. Without it the join could last as long as the transfer's timeout.
  cancel_ = true;
  wake_.notify_one();
  worker_.join();
}

void LocalRemoteConfig::setDefaults(const std::map<std::string, RemoteDefault>& defaults, Done done) {
  values_.setDefaults(defaults);
  if (done) queue_->post(std::move(done));
}

void LocalRemoteConfig::fetch(double cacheExpirationSeconds, FetchDone done) {
  const double now = queue_->now();
  // An expiration of 0 or less skips this shortcut and asks again. With 3600, a success 100
  // seconds ago is still the answer.
  if (!inFlight_ && lastSuccess_ && cacheExpirationSeconds > 0 && now - *lastSuccess_ < cacheExpirationSeconds) {
    // A fresh enough fetch already succeeded: answer from it.
    status_ = FetchStatus::Success;
    if (done) queue_->post([done = std::move(done)] { done(FetchStatus::Success); });
    return;
  }
  // Added before the test for a running fetch, so callers that come meanwhile share its one
  // result.
  if (done) waiting_.push_back(std::move(done));
  if (inFlight_) return;
  inFlight_ = true;
  status_ = FetchStatus::Pending;
  ++fetchesStarted_;
  // The load runs on the worker; its result goes back through the queue, so the job itself does
  // not touch values_ or status_.
  enqueue([this] {
    Loaded loaded = loadTemplate();
    queue_->post([this, loaded = std::move(loaded)] { finishFetch(loaded); });
  });
}

void LocalRemoteConfig::finishFetch(const Loaded& loaded) {
  inFlight_ = false;
  if (loaded.result.ok()) {
    values_.setFetched(loaded.result.values);
    status_ = FetchStatus::Success;
    lastSuccess_ = queue_->now();
    failing_ = false;
  } else {
    status_ = FetchStatus::Failure;
    noteFailure("RemoteConfig: fetch failed, the values in force stay: " + loaded.result.error);
  }
  // From the first answer on, the server is asked again for changes.
  armPoll();
  std::vector<FetchDone> waiting;
  // Taken out first, so a callback that calls fetch() adds to an empty waiting_ and not to the
  // list being walked.
  waiting.swap(waiting_);
  for (const FetchDone& done : waiting) done(status_);
}

// True only for the first failure of a run; the next good answer clears failing_. A server that
// stays down thus gives one log line instead of one per poll.
bool LocalRemoteConfig::noteFailure(const std::string& line) {
  if (failing_) return false;
  failing_ = true;
  Log::error(line);
  return true;
}

void LocalRemoteConfig::armPoll() {
  // Reached after each fetch and each poll, so the two flags keep it to one timer or one poll at a
  // time. An interval of 0 turns polling off, and files are left to the watch in run().
  if (pollArmed_ || pollInFlight_ || settings_.pollIntervalSeconds <= 0 || !HttpFetcher::isHttpUrl(settings_.source))
    return;
  pollArmed_ = true;
  queue_->postAfter(settings_.pollIntervalSeconds, [this] { startPoll(); });
}

void LocalRemoteConfig::startPoll() {
  // Cleared before the early return, or finishFetch() could not set the timer again.
  pollArmed_ = false;
  if (inFlight_) return;  // the fetch under way asks anyway, and sets the timer again when it ends
  pollInFlight_ = true;
  ++pollsStarted_;
  enqueue([this] {
    Loaded loaded = loadFromServer();
    queue_->post([this, loaded = std::move(loaded)] { finishPoll(loaded); });
  });
}

void LocalRemoteConfig::finishPoll(const Loaded& loaded) {
  pollInFlight_ = false;
  if (loaded.result.ok()) {
    failing_ = false;
    // An answer with the same values counts as a success but tells subscribers nothing.
    if (loaded.changed) {
      values_.setFetched(loaded.result.values);
      ConfigUpdate update;
      update.updatedKeys = values_.pendingChanges();
      updates_.emit(update);
    }
  } else if (noteFailure("RemoteConfig: update failed, the values in force stay: " + loaded.result.error)) {
    // Subscribers hear of a run of failures once, as the log does.
    ConfigUpdate update;
    update.error = loaded.failure;
    updates_.emit(update);
  }
  // Set only after the answer is in, so the interval runs from the end of one poll to the start of
  // the next.
  armPoll();
}

void LocalRemoteConfig::activate(ActivateDone done) {
  queue_->post([this, done = std::move(done)] {
    const bool changed = values_.activate();
    // The job takes its own copy of the active values, so the worker writes a fixed set even if
    // values_ changes meanwhile.
    if (changed && !settings_.cachePath.empty())
      enqueue([this, values = values_.active()] { writeCache(values); });
    if (done) done(changed);
  });
}

// Has an effect for a file template only, since watchTemplate() returns at once for a web address.
void LocalRemoteConfig::checkForUpdate() {
  enqueue([this] { watchTemplate(); });
}

LocalRemoteConfig::Loaded LocalRemoteConfig::loadTemplate() {
  const std::string& source = settings_.source;
  if (HttpFetcher::isHttpUrl(source)) return loadFromServer();
  Loaded loaded;
  if (source.empty()) {
    loaded.result.error = "no template is set";
    return loaded;
  }
  std::error_code ec;
  // Taken before the file is read: if it changes in between, the older stamp is remembered and the
  // next look notices the difference.
  const auto stamp = fs::last_write_time(source, ec);
  std::string text, why;
  if (!readFile(source, settings_.limits.maxBytes, text, why)) {
    loaded.result.error = why;
    return loaded;
  }
  // Remembered before parsing, so a template that is refused is not read again by the watch until
  // the file changes.
  if (!ec) {
    seenStamp_ = stamp.time_since_epoch().count();
    seenSize_ = text.size();
    seen_ = true;
  }
  loaded.result = remotetemplate::parse(text, fileName(source), settings_.os, settings_.limits);
  return loaded;
}

LocalRemoteConfig::Loaded LocalRemoteConfig::loadFromServer() {
  Loaded loaded;
  const std::string& url = settings_.source;
  if (cancel_) {
    // The game is closing: an ask still queued is not sent.
    loaded.result.error = url + ": abandoned at quit";
    loaded.failure = ConfigUpdateError::Unavailable;
    return loaded;
  }
  std::vector<std::string> validators;
  // Validators go out only while a good template is held; without one, a 304 would have nothing to
  // refer to.
  if (lastGood_) {
    if (!etag_.empty()) validators.push_back("If-None-Match: " + etag_);
    if (!lastModified_.empty()) validators.push_back("If-Modified-Since: " + lastModified_);
  }
  HttpFetcher::Result got = HttpFetcher::get(url, settings_.connectTimeoutSeconds, settings_.totalTimeoutSeconds,
                                             settings_.limits.maxBytes, &cancel_, validators);
  // A non-empty list implies lastGood_ is set, which makes the dereference below valid.
  if (got.notModified && !validators.empty()) {
    loaded.result.values = *lastGood_;  // the template of the last good answer still holds
    return loaded;
  }
  if (!got.ok) {
    loaded.result.error = url + ": " + got.error;
    loaded.failure = ConfigUpdateError::Unavailable;
    return loaded;
  }
  loaded.result = remotetemplate::parse(got.body, url, settings_.os, settings_.limits);
  if (!loaded.result.ok()) {
    // Refused: the last good template and its validators stay, so the next ask fetches it whole.
    loaded.failure = ConfigUpdateError::ServerError;
    return loaded;
  }
  // Compares the values themselves, so a full 200 answer that repeats the same template is no
  // change.
  loaded.changed = !lastGood_ || *lastGood_ != loaded.result.values;
  lastGood_ = loaded.result.values;
  // Overwritten even when the server sends none, so the validators stay those of the template in
  // lastGood_.
  etag_ = validator(got.headers, "etag");
  lastModified_ = validator(got.headers, "last-modified");
  return loaded;
}

void LocalRemoteConfig::watchTemplate() {
  const std::string& source = settings_.source;
  if (source.empty() || HttpFetcher::isHttpUrl(source)) return;
  std::error_code ec;
  const auto stamp = fs::last_write_time(source, ec);
  if (ec) return;  // gone for a moment while an editor saves; looked at again next time
  const std::uintmax_t size = fs::file_size(source, ec);
  if (ec) return;
  // Both the time and the size must match for the file to count as unchanged.
  if (seen_ && stamp.time_since_epoch().count() == seenStamp_ && size == seenSize_) return;
  // Must be read before loadTemplate(), which sets seen_.
  const bool firstLook = !seen_;
  Loaded loaded = loadTemplate();
  if (firstLook) return;  // the template as the run found it is no update
  queue_->post([this, loaded = std::move(loaded)] {
    ConfigUpdate update;
    if (loaded.result.ok()) {
      values_.setFetched(loaded.result.values);
      update.updatedKeys = values_.pendingChanges();
    } else {
      update.error = ConfigUpdateError::ServerError;
      Log::error("RemoteConfig: update refused, the values in force stay: " + loaded.result.error);
    }
    updates_.emit(update);
  });
}

void LocalRemoteConfig::enqueue(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void LocalRemoteConfig::run() {
  using clock = std::chrono::steady_clock;
  const bool watching = settings_.watchIntervalSeconds > 0 && !HttpFetcher::isHttpUrl(settings_.source);
  // The 3600 only gives the variable a value; the interval is used solely while watching.
  const auto interval = std::chrono::duration_cast<clock::duration>(
      std::chrono::duration<double>(watching ? settings_.watchIntervalSeconds : 3600.0));
  // Due at once, so the first look records the file as the run found it and later looks have
  // something to compare with.
  auto nextWatch = clock::now();
  std::unique_lock lock(mutex_);
  while (true) {
    // Jobs left at the end still run: a cache write must land, and a fetch ends at once
    // because its transfer is cancelled.
    if (!jobs_.empty()) {
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      // The job runs without the mutex, so it can take long or call enqueue() itself without
      // blocking others.
      lock.unlock();
      job();
      lock.lock();
      continue;
    }
    // Reached only when no job is left, which is what lets the destructor's join wait for pending
    // cache writes.
    if (stopping_) return;
    if (watching && clock::now() >= nextWatch) {
      lock.unlock();
      watchTemplate();
      lock.lock();
      // Counted from the end of the look, so a slow read does not cause looks back to back.
      nextWatch = clock::now() + interval;
      continue;
    }
    if (watching)
      wake_.wait_until(lock, nextWatch, [&] { return stopping_ || !jobs_.empty(); });
    else
      wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
  }
}

void LocalRemoteConfig::readCache() {
  const std::string& path = settings_.cachePath;
  std::error_code ec;
  // A missing cache is normal, on a first run for instance, and is not logged.
  if (path.empty() || !fs::exists(path, ec)) return;
  std::string text, why;
  RemoteValues::Map values;
  if (readFile(path, settings_.limits.maxBytes, text, why)) {
    // A key written twice is refused like any other fault of the cache.
    const nlohmann::json root = engine::JsonKeys::firstDuplicate(text) ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
    const auto list = root.is_object() ? root.find("values") : root.end();
    if (list == root.end() || !list->is_object() || list->size() > settings_.limits.maxParameters) {
      why = "field \"values\" is missing, not an object or too large";
    } else {
      for (const auto& [key, value] : list->items()) {
        if (!value.is_string() || key.size() > settings_.limits.maxKeyLength ||
            value.get_ref<const std::string&>().size() > settings_.limits.maxValueLength) {
          why = "value \"" + key.substr(0, 64) + "\" is not a text of a sound size";
          break;
        }
        // Collected aside and adopted at the end only if `why` is still empty, so one bad entry
        // rejects the whole cache and never leaves half of it active.
        values[key] = value.get<std::string>();
      }
    }
  }
  if (!why.empty()) {
    Log::error("RemoteConfig: cache " + path + " ignored (" + why + "); starting from the defaults");
    return;
  }
  values_.setActive(std::move(values));
}

void LocalRemoteConfig::writeCache(const RemoteValues::Map& values) {
  const std::string& path = settings_.cachePath;
  nlohmann::json list = nlohmann::json::object();
  for (const auto& [key, value] : values) list[key] = value;
  // Placed beside the real cache, so the rename stays within one folder.
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    // Invalid UTF-8 is replaced instead of throwing, since an exception leaving the worker thread
    // would end the process.
    out << nlohmann::json{{"values", list}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) {
      Log::error("RemoteConfig: could not write the cache " + temporary);
      return;
    }
  }
  // The block above has closed the stream by now, so its buffered data has been handed over before
  // the file takes the cache's name.
  std::error_code ec;
  fs::rename(temporary, path, ec);  // the old cache stays whole until the new one is complete
  if (ec) Log::error("RemoteConfig: could not replace the cache " + path + ": " + ec.message());
}

}  // namespace services
