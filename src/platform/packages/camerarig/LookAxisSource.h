#pragma once
#include <glm/glm.hpp>

namespace rig {

// Anything that gives the rig two look axes (a drag pad on the screen): x turns the orbit
// round, y raises or lowers it. Values run about -1..1.
class LookAxisSource {
public:
  virtual ~LookAxisSource() = default;
  // The two look axes now.
  virtual glm::vec2 lookAxes() const = 0;
};

}  // namespace rig
