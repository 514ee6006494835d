#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class Texture;
}  // namespace engine

// The salon decor's own component: every item of every category, one shown per category.
// When a copy starts (in the salon, or as the shop's preview in the menu) it shows the stored
// choice of each category; the menu hands its lists and surfaces to the shop.
class ShopItemsEnabled : public engine::Behaviour {
public:
  using ObjectList = std::vector<engine::Ref<engine::GameObject>>;
  using TextureList = std::vector<std::shared_ptr<engine::Texture>>;

  ObjectList Seatsitem;         // chairs, by item number
  ObjectList Sofaitem;          // sofas
  ObjectList Fanitem;           // ceiling fans
  ObjectList CellingLampsitem;  // ceiling lamps
  ObjectList Furnitureitem;     // furniture
  TextureList Carpetitem;       // carpet textures
  TextureList Stickeritem;      // sticker textures
  TextureList Wallitem;         // wallpaper textures
  engine::Ref<engine::MeshRenderer> CarpetMesh;   // the big carpet
  engine::Ref<engine::MeshRenderer> CarpetMesh1;  // the second carpet
  engine::Ref<engine::MeshRenderer> StickerMesh;  // the sticker on the wall
  engine::Ref<engine::MeshRenderer> WallMesh;     // the wallpapered wall (wallpaper in material slot 1)

  // Shows the stored choice of every category on this copy.
  void start() override;

  // Hides every object of the list, then shows the one at `index`.
  void OpenPurchasedItem(const ObjectList& list, int index);
  // Gives `material` the texture at `index` as its main texture.
  void OpenPurchasedItem(const TextureList& list, engine::Material* material, int index);
};
