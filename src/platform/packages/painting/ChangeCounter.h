#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Texture;
}

namespace paint {

class PaintableTexture;

// How much of the wanted picture has been painted on this object's paintable texture: the
// share of the mask's pixels (the target's alpha above 127) whose colour is within the
// threshold of the target's colour in every channel. Paint spheres tell it what each stamp
// changed, so a stamp costs only its own pixels; recount() counts everything afresh.
class ChangeCounter : public engine::Behaviour {
public:
  // Sets the wanted picture (colour and mask in one) and counts afresh.
  void setTarget(std::shared_ptr<const engine::Texture> targetAndMask);
  // The wanted picture (null before setTarget).
  const std::shared_ptr<const engine::Texture>& target() const { return target_; }
  // Largest channel difference (0..255) still counted as the wanted colour; counts afresh.
  void setThreshold(int threshold);
  // Largest channel difference that counts.
  int threshold() const { return threshold_; }

  // Share of the mask painted, 0..100 (0 without a mask).
  float percentage() const;
  // Mask pixels now at the wanted colour, and all mask pixels.
  int matchingPixels() const { return matching_; }
  int maskPixels() const { return maskPixels_; }
  // Counts every pixel afresh (start-up, after the picture or the target changed).
  void recount();

  // Introduces itself to the paintable texture beside it.
  void awake() override;
  // Counts afresh: stamps made while it was off were not counted.
  void onEnable() override;

private:
  friend class PaintSphere;
  // Rebuilds the per-pixel bounds for the painted picture's size and the threshold.
  void rebuildBounds(int width, int height);
  // Bounds are built for a picture of `canvas`'s size, so stamps on it can be counted.
  bool follows(const engine::Texture& canvas) const;
  // Lowest and highest colour of each pixel that still counts (alpha bounds carry the mask).
  const std::uint8_t* lowBounds() const { return reinterpret_cast<const std::uint8_t*>(low_.data()); }
  const std::uint8_t* highBounds() const { return reinterpret_cast<const std::uint8_t*>(high_.data()); }
  // A stamp changed the number of matching pixels by `delta`.
  void addMatches(int delta) { matching_ += delta; }
  // The paintable texture on this object, looked up the first time.
  PaintableTexture* findPaintable();

  std::shared_ptr<const engine::Texture> target_;  // wanted colours, mask in alpha
  int threshold_ = 8;                              // largest channel difference that counts
  int matching_ = 0;                               // mask pixels at the wanted colour
  int maskPixels_ = 0;                             // pixels the mask covers
  bool boundsFresh_ = false;                       // bounds reflect the target and threshold
  int boundsWidth_ = 0;                            // pixels across the bounds were built for
  int boundsHeight_ = 0;                           // pixels up the bounds were built for
  std::vector<glm::u8vec4> low_;                   // per-pixel lowest RGBA that counts
  std::vector<glm::u8vec4> high_;                  // per-pixel highest RGBA that counts
  engine::Ref<PaintableTexture> paintable_;        // the painted picture's owner on this object
};

}  // namespace paint
