#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/packages/painting/BrushFootprint.h"

namespace engine {
class Texture;
struct RaycastHit;
}

namespace paint {

class PaintableTexture;

// The painting end of a tool (the tattoo needle). It reveals a source picture on a paintable
// texture: each stamp moves the pixels around a texture coordinate toward the same pixels of
// the source, fully inside the hard core and fading out to the radius.
class PaintSphere : public engine::Behaviour {
public:
  float radius = 24.0f;     // brush radius in pixels of the painted texture
  float hardness = 0.5f;    // share of the radius painted at full strength; beyond it the edge fades
  float opacity = 1.0f;     // strength at the centre of one stamp, 0..1
  float spacing = 0.25f;    // gap between stamps along a drag, as a share of the radius
  float bridgeLimit = 4.0f; // a drag jump longer than this many radii (a texture seam) starts afresh
  bool copyAlpha = false;   // also copy the source's alpha; off, the skin keeps its own

  // Sets the picture revealed by painting (the chosen "AfterTattoo" picture).
  void setSourceTexture(std::shared_ptr<const engine::Texture> source);
  // The picture revealed (null before setSourceTexture).
  const std::shared_ptr<const engine::Texture>& sourceTexture() const { return source_; }

  // Stamps once at texture coordinate `uv`; false when nothing could be painted.
  bool paintAt(PaintableTexture& target, glm::vec2 uv);
  // Stamps along the drag from `from` to `to`, `to` included and `from` left out (it was the
  // previous stamp); returns the number of stamps.
  int paintLine(PaintableTexture& target, glm::vec2 from, glm::vec2 to);
  // Stamps where a ray hit a paintable surface; false when the hit object has none.
  bool paintHit(const engine::RaycastHit& hit);
  // Continues a drag to a new hit: fills the line from the previous hit on the same surface,
  // or stamps once when the drag starts, changes surface or jumps a seam.
  bool dragHit(const engine::RaycastHit& hit);
  // The finger lifted: the next dragHit starts a new drag.
  void endDrag() { dragTarget_.reset(); }

private:
  // The source's pixels at the canvas's size: the source itself or a resampled copy.
  const std::uint8_t* sourcePixelsFor(const engine::Texture& canvas);
  // Stamps with the current footprint at pixel (x, y); false when no pixel was inside.
  bool stamp(PaintableTexture& target, engine::Texture& canvas, const std::uint8_t* source, int x, int y);

  std::shared_ptr<const engine::Texture> source_;  // picture revealed
  BrushFootprint footprint_;                       // covered pixels and strengths, rebuilt on change
  std::vector<glm::u8vec4> resampled_;             // source at another canvas size
  const engine::Texture* resampledFrom_ = nullptr; // source the copy was made from
  std::uint32_t resampledVersion_ = 0;             // that source's version then
  int resampledWidth_ = 0;                         // canvas pixels across then
  int resampledHeight_ = 0;                        // canvas pixels up then
  engine::Ref<PaintableTexture> dragTarget_;       // surface of the drag under way
  glm::vec2 dragUv_{0.0f};                         // texture coordinate of the drag's last stamp
};

}  // namespace paint
