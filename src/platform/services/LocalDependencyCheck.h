#pragma once
#include <memory>
#include <string>

#include "platform/services/DependencyCheck.h"
#include "platform/services/ServiceQueue.h"

namespace services {

// The dependency check of the game's own services: they need nothing but a data folder they
// may write to, so the answer is Available, or Denied when the folder cannot be written.
class LocalDependencyCheck final : public DependencyCheck {
public:
  // Checks `dataDir`; answers through `queue` (null: the running engine's).
  explicit LocalDependencyCheck(std::string dataDir, std::unique_ptr<ServiceQueue> queue = nullptr);

  void checkAndFixDependencies(Done done) override;

private:
  std::string dataDir_;                  // where the services keep their files
  std::unique_ptr<ServiceQueue> queue_;  // delivers the answer
};

}  // namespace services
