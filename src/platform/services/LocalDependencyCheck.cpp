/*
 * Tests once, during the call, whether the data folder can be written, and queues the answer for
 * the caller.
 */
#include "platform/services/LocalDependencyCheck.h"

#include <unistd.h>

#include <utility>

namespace services {

LocalDependencyCheck::LocalDependencyCheck(std::string dataDir, std::unique_ptr<ServiceQueue> queue)
    : dataDir_(std::move(dataDir)), queue_(queue ? std::move(queue) : std::make_unique<ServiceQueue>()) {}

void LocalDependencyCheck::checkAndFixDependencies(Done done) {
  // Making files in a folder takes both write and search permission; a missing folder counts as
  // Denied.
  const DependencyStatus status =
      ::access(dataDir_.c_str(), W_OK | X_OK) == 0 ? DependencyStatus::Available : DependencyStatus::Denied;
  if (done) queue_->post([done = std::move(done), status] { done(status); });
}

}  // namespace services
