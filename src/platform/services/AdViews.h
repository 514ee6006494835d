#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "platform/services/Mediation.h"

namespace services {

class LocalMediation;

// Where the game's own ad network puts its ad views on a phone's screen: the banner strip
// along the top or the bottom, the medium rectangle in its corner. One definition for the
// front end that draws them and for the input that lets them take the presses there, so a
// button under an ad view is as covered in the simulator as it is in the window.
class AdViews {
public:
  // Ad sizes in the phone's points: a 720-pixel-wide phone has 360 of them across.
  static constexpr glm::vec2 kBannerPoints{320.0f, 50.0f};
  static constexpr glm::vec2 kMrecPoints{300.0f, 250.0f};
  static constexpr float kAdaptiveStripPoints = 56.0f;  // an adaptive banner's strip, as tall as the game's backdrop

  // A screen box in pixels from the top left.
  struct Box {
    glm::vec2 min{0.0f};  // top left corner
    glm::vec2 max{0.0f};  // bottom right corner
    bool contains(const glm::vec2& p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  };
  // One ad view on the screen.
  struct Area {
    Box strip;    // the view's whole area, in its background colour; it takes the presses
    Box picture;  // the ad's picture on it
  };

  // Pixels per phone point on a screen of `width` x `height`, as the game's canvases scale their layout.
  static float pointPixels(int width, int height);
  // The area of the visible ad view of `format` (banner or medium rectangle); none when it does not show.
  static std::optional<Area> area(const LocalMediation& mediation, AdFormat format, int width, int height);
  // The ad view that takes a press at `p` (pixels from the top left), the medium rectangle over
  // the banner; none where neither lies.
  static std::optional<AdFormat> at(const LocalMediation& mediation, const glm::vec2& p, int width, int height);
};

}  // namespace services
