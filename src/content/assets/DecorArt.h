#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "content/DecorData.h"

namespace engine {
class Texture;
struct Sprite;
}  // namespace engine

// Pictures of the decor, painted in code on first use and shared: the texture items' patterns
// and stickers, and the shop's item buttons.
namespace assets {

// The picture of a texture item (carpet, wallpaper, sticker), 128 x 128, opaque.
std::shared_ptr<engine::Texture> decorTexture(const std::string& name, const decordata::DecorItem& item);
// An item button's picture: a texture item's own picture, or an object item's colour swatch.
std::shared_ptr<engine::Sprite> decorButtonSprite(const std::string& name, const decordata::DecorItem& item, bool texture);
// The ring round an item button: bright when the item is the one previewed.
std::shared_ptr<engine::Sprite> decorFrameSprite(bool selected);

}  // namespace assets
