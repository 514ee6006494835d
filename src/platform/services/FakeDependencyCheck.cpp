#include "platform/services/FakeDependencyCheck.h"

#include <utility>

namespace services {

FakeDependencyCheck::FakeDependencyCheck(std::unique_ptr<ServiceQueue> queue) {
  if (queue) queue_ = std::move(queue);
}

void FakeDependencyCheck::checkAndFixDependencies(Done done) {
  ++checks_;
  if (!done) return;
  // The status is taken now, as a device answers for the moment it was asked.
  queue_->post([done = std::move(done), status = status_] { done(status); });
}

}  // namespace services
