/*
 * Puts the stored decor choices on one copy of the salon decor. At start, each category's index is
 * read through decor::storedChoice, which swaps an out-of-range value for 0, and goes to one of
 * two overloads: one switches objects on and off, the other puts a texture on a surface's
 * material. Both check the index again, because an empty list also yields 0.
 */
#include "decor/ShopItemsEnabled.h"

#include "core/PrefKeys.h"
#include "decor/StoredChoice.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Renderer.h"

namespace {

constexpr const char* kReader = "ShopItemsEnabled";

// The renderer's material in `slot`, or null when the surface or the slot is missing.
engine::Material* slotOf(const engine::Ref<engine::MeshRenderer>& surface, std::size_t slot) {
  // With one material, slot 1 gives null (1 >= 1), and the texture overload then leaves the
  // surface as it is.
  if (!surface || slot >= surface->materials.size()) return nullptr;
  // The pointer is non-owning, so use it at once and don't keep it.
  return surface->materials[slot].get();
}

}  // namespace

void ShopItemsEnabled::start() {
  using PrefKeys::decorSelected;
  OpenPurchasedItem(Seatsitem, decor::storedChoice(decorSelected("chairs"), Seatsitem.size(), kReader));
  OpenPurchasedItem(CellingLampsitem, decor::storedChoice(decorSelected("lamp"), CellingLampsitem.size(), kReader));
  OpenPurchasedItem(Sofaitem, decor::storedChoice(decorSelected("sofa"), Sofaitem.size(), kReader));
  OpenPurchasedItem(Furnitureitem, decor::storedChoice(decorSelected("furniture"), Furnitureitem.size(), kReader));
  OpenPurchasedItem(Fanitem, decor::storedChoice(decorSelected("fan"), Fanitem.size(), kReader));
  // Read once for both carpets, so they show the same item and a bad index is logged once even
  // when the list is empty.
  const int carpet = decor::storedChoice(decorSelected("carpet"), Carpetitem.size(), kReader);
  OpenPurchasedItem(Carpetitem, slotOf(CarpetMesh1, 0), carpet);
  OpenPurchasedItem(Carpetitem, slotOf(CarpetMesh, 0), carpet);
  OpenPurchasedItem(Stickeritem, slotOf(StickerMesh, 0),
                    decor::storedChoice(decorSelected("sticker"), Stickeritem.size(), kReader));
  // The choice is read, and a bad one reset, even when the wall has no slot 1.
  OpenPurchasedItem(Wallitem, slotOf(WallMesh, 1), decor::storedChoice(decorSelected("wall"), Wallitem.size(), kReader));
}

void ShopItemsEnabled::OpenPurchasedItem(const ObjectList& list, int index) {
  // Hiding comes first, so a bad index leaves the whole category hidden.
  for (const auto& item : list)
    if (item) item->setActive(false);
  // The sign is tested before the cast to an unsigned type. An empty list stops here with index 0,
  // since 0 >= 0.
  if (index < 0 || std::size_t(index) >= list.size()) return;
  if (list[std::size_t(index)]) list[std::size_t(index)]->setActive(true);
}

void ShopItemsEnabled::OpenPurchasedItem(const TextureList& list, engine::Material* material, int index) {
  if (!material || index < 0 || std::size_t(index) >= list.size()) return;
  material->setMainTexture(list[std::size_t(index)]);
}

// Initialising this constant runs the registration during static initialisation; start() plays no
// part in it.
static const bool registered = engine::reflect::type<ShopItemsEnabled>("ShopItemsEnabled")
                                   .field("Seatsitem", &ShopItemsEnabled::Seatsitem)
                                   .field("Sofaitem", &ShopItemsEnabled::Sofaitem)
                                   .field("Fanitem", &ShopItemsEnabled::Fanitem)
                                   .field("CellingLampsitem", &ShopItemsEnabled::CellingLampsitem)
                                   .field("Furnitureitem", &ShopItemsEnabled::Furnitureitem)
                                   .field("Carpetitem", &ShopItemsEnabled::Carpetitem)
                                   .field("Stickeritem", &ShopItemsEnabled::Stickeritem)
                                   .field("Wallitem", &ShopItemsEnabled::Wallitem)
                                   .field("CarpetMesh", &ShopItemsEnabled::CarpetMesh)
                                   .field("CarpetMesh1", &ShopItemsEnabled::CarpetMesh1)
                                   .field("StickerMesh", &ShopItemsEnabled::StickerMesh)
                                   .field("WallMesh", &ShopItemsEnabled::WallMesh)
                                   .done();
