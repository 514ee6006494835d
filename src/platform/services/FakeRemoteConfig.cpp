/*
 * Plays the configuration server inside the process: fetch and publish hand the scripted template
 * to the value store, and activate then brings those values into use, each from a task on the
 * queue. Defaults are stored at once, with only their answer queued. An armed failure is used up
 * by whichever of fetch or publish is called first.
 */
#include "platform/services/FakeRemoteConfig.h"

#include <utility>

namespace services {

FakeRemoteConfig::FakeRemoteConfig(std::unique_ptr<ServiceQueue> queue) {
  if (queue) queue_ = std::move(queue);
}

void FakeRemoteConfig::setDefaults(const std::map<std::string, RemoteDefault>& defaults, Done done) {
  values_.setDefaults(defaults);
  if (done) queue_->post(std::move(done));
}

void FakeRemoteConfig::fetch(double, FetchDone done) {
  ++fetches_;
  status_ = FetchStatus::Pending;
  const bool fail = std::exchange(failNext_, false);
  // The template is read when this runs, so setRemote calls made before then count too.
  queue_->post([this, fail, done = std::move(done)] {
    if (fail) {
      status_ = FetchStatus::Failure;
    } else {
      values_.setFetched(server_);
      status_ = FetchStatus::Success;
    }
    if (done) done(status_);
  });
}

void FakeRemoteConfig::activate(ActivateDone done) {
  queue_->post([this, done = std::move(done)] {
    const bool changed = values_.activate();
    if (done) done(changed);
  });
}

void FakeRemoteConfig::setRemote(const std::string& key, std::string value) { server_[key] = std::move(value); }

void FakeRemoteConfig::removeRemote(std::string_view key) {
  if (const auto it = server_.find(key); it != server_.end()) server_.erase(it);
}

void FakeRemoteConfig::publish() {
  const bool fail = std::exchange(failNext_, false);
  queue_->post([this, fail] {
    ConfigUpdate update;
    if (fail) {
      update.error = ConfigUpdateError::NotFetched;
    } else {
      values_.setFetched(server_);
      update.updatedKeys = values_.pendingChanges();
    }
    updates_.emit(update);
  });
}

}  // namespace services
