#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services/RemoteConfig.h"
#include "platform/services/RemoteValues.h"
#include "platform/services/ServiceQueue.h"

namespace services {

// A remote configuration whose server template is whatever the script wrote into it. Fetches
// answer at the start of the next frame; nothing leaves the process.
class FakeRemoteConfig final : public RemoteConfig {
public:
  // Answers through the running engine's queue.
  FakeRemoteConfig() = default;
  // Answers through `queue` (which this object then owns).
  explicit FakeRemoteConfig(std::unique_ptr<ServiceQueue> queue);

  void setDefaults(const std::map<std::string, RemoteDefault>& defaults, Done done) override;
  void fetch(double cacheExpirationSeconds, FetchDone done) override;
  FetchStatus lastFetchStatus() const override { return status_; }
  void activate(ActivateDone done) override;
  RemoteValue getValue(std::string_view key) const override { return values_.get(key); }
  std::vector<std::string> keys() const override { return values_.keys(); }
  SubscriptionId subscribe(UpdateHandler handler) override { return updates_.subscribe(std::move(handler)); }
  void unsubscribe(SubscriptionId id) override { updates_.unsubscribe(id); }
  std::size_t subscribers() const override { return updates_.count(); }

  // Writes `value` under `key` in the server template; the game sees it after a fetch or an
  // update and an activation.
  void setRemote(const std::string& key, std::string value);
  // Takes `key` out of the server template.
  void removeRemote(std::string_view key);
  // Pushes a real-time update: the template is fetched and every subscriber hears which keys
  // changed (next frame). With a failure armed the subscribers hear an error instead.
  void publish();
  // Makes the next fetch (or update) fail.
  void failNextFetch() { failNext_ = true; }
  // Fetches started so far.
  std::size_t fetches() const { return fetches_; }

private:
  std::unique_ptr<ServiceQueue> queue_ = std::make_unique<ServiceQueue>();  // delivers continuations
  RemoteValues values_;                       // defaults, fetched and active values
  RemoteValues::Map server_;                  // the template the script wrote
  Signal<const ConfigUpdate&> updates_;       // configuration-update handlers
  FetchStatus status_ = FetchStatus::Pending; // how the last fetch ended
  bool failNext_ = false;                     // the next fetch fails
  std::size_t fetches_ = 0;                   // fetches started
};

}  // namespace services
