#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Texture;
}

namespace paint {

class ChangeCounter;

// The picture on a paintable surface (the tattoo level's skin): a live copy of a starting
// picture that paint spheres paint into, shown as the main texture of the object's mesh
// renderer. Its resolution is the starting picture's.
class PaintableTexture : public engine::Behaviour {
public:
  // Copies `start` as the picture to paint on and shows it; a null picture clears it.
  void startFrom(std::shared_ptr<const engine::Texture> start);
  // Puts the starting picture back, undoing all painting.
  void reset();
  // The live picture (null before startFrom).
  const std::shared_ptr<engine::Texture>& texture() const { return texture_; }
  // The picture painting started from.
  const std::shared_ptr<const engine::Texture>& startPicture() const { return start_; }
  // The change counter on this object that follows the painting, when it is switched on.
  ChangeCounter* activeCounter() const;

  // Finds the counter beside it and shows the picture on the renderer.
  void awake() override;

private:
  friend class ChangeCounter;
  // Copies the starting picture into the live one and tells the counter.
  void restart();
  // Makes the live picture the main texture of the object's mesh renderer.
  void showOnRenderer() const;

  std::shared_ptr<const engine::Texture> start_;  // starting picture, kept for reset
  std::shared_ptr<engine::Texture> texture_;      // live picture, owned here and shown by the renderer
  engine::Ref<ChangeCounter> counter_;            // counter on this object, found once it wakes
};

}  // namespace paint
