#pragma once
#include <cstddef>
#include <memory>

#include "platform/services/DependencyCheck.h"
#include "platform/services/ServiceQueue.h"

namespace services {

// A dependency check that answers whatever the script set (Available until told otherwise),
// at the start of the next frame.
class FakeDependencyCheck final : public DependencyCheck {
public:
  // Answers through the running engine's queue.
  FakeDependencyCheck() = default;
  // Answers through `queue` (which this object then owns).
  explicit FakeDependencyCheck(std::unique_ptr<ServiceQueue> queue);

  void checkAndFixDependencies(Done done) override;

  // The status later checks answer.
  void setStatus(DependencyStatus status) { status_ = status; }
  DependencyStatus status() const { return status_; }
  // Checks started so far.
  std::size_t checks() const { return checks_; }

private:
  std::unique_ptr<ServiceQueue> queue_ = std::make_unique<ServiceQueue>();  // delivers answers
  DependencyStatus status_ = DependencyStatus::Available;  // what the next check answers
  std::size_t checks_ = 0;                                  // checks started
};

}  // namespace services
