#pragma once
#include <memory>

#include "content/assets/TattooDesigns.h"

namespace engine {
class Texture;
}

// The salon's pictures, painted in code on first use and shared: treat them as read-only
// (copy one before painting on it). Sizes are in pixels; a size below 1 gives null.
namespace assets {

// Plain warm skin with a faint grain, opaque; it repeats seamlessly (body, arms).
std::shared_ptr<engine::Texture> skinTexture(int size = 256);
// The head's skin: skin with brows, eyes, nose and lips, wrapped as HeadShape.h says; opaque.
std::shared_ptr<engine::Texture> headSkinTexture(int size = 256);
// Hair strands along v in light grey, to be tinted by the material colour; 64 x 128.
std::shared_ptr<engine::Texture> hairTexture();
// Hair strands already in palette colour `colour`; null past the end.
std::shared_ptr<engine::Texture> hairTintTexture(int colour);

// A tattoo design's starting skin: the head's skin with the design's outline faintly drawn on
// it, the stencil to paint over. Null for an unknown design.
std::shared_ptr<engine::Texture> tattooBefore(int design, int size = 256);
// The head's skin with the design inked on. Alpha is 255 exactly on the design's pixels
// and 0 elsewhere, where the colour equals tattooBefore's: the mask the tattoo is scored by.
std::shared_ptr<engine::Texture> tattooAfter(int design, int size = 256);
// A fresh copy of tattooBefore for the tattoo tool to paint on (not shared).
std::shared_ptr<engine::Texture> tattooCanvas(int design, int size = 256);

// Wood grain for tool handles, shelves and floors; 128 x 128.
std::shared_ptr<engine::Texture> woodTexture();
// Speckled light clay for the face mask, tinted by its material colour; 128 x 128.
std::shared_ptr<engine::Texture> clayTexture();
// Floor of 8 x 8 light and dark tiles; 256 x 256.
std::shared_ptr<engine::Texture> floorTexture();

}  // namespace assets
