#pragma once
#include <memory>

namespace engine {
struct Sprite;
}

// Objective pictures shown when a level starts and on the choice buttons: 128 x 128 cards,
// made once and shared. Null for an index past the end.
namespace assets {

inline constexpr int kSpriteSize = 128;  // pixels a side

// The tattoo design on a patch of skin.
std::shared_ptr<engine::Sprite> tattooObjectiveSprite(int design);
// A lock of hair in palette colour `colour`.
std::shared_ptr<engine::Sprite> hairSwatchSprite(int colour);
// Scissors: the objective of a cutting level.
std::shared_ptr<engine::Sprite> cutObjectiveSprite();
// A face under a clay mask with cucumber slices: the objective of a mask level.
std::shared_ptr<engine::Sprite> maskObjectiveSprite();
// A rating star, gold when `filled`, grey when not.
std::shared_ptr<engine::Sprite> starSprite(bool filled);
// A drop of ink from a needle: what a tattoo level asks for, beside the chosen design.
std::shared_ptr<engine::Sprite> tattooDemandSprite();

}  // namespace assets
