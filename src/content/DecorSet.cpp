/*
 * Builds the salon decor under one root: a group of overlapping objects for each of five
 * categories, and four textured surfaces for the carpets, the sticker and the wallpaper. build
 * fills the lists of a ShopItemsEnabled component from decordata::catalogue() in item order, so a
 * list index is also an item number. It then gives the component the renderers of the surfaces.
 * The texture lists must be filled before the surfaces are made, because each surface starts with
 * the first texture of its list.
 */
#include "content/DecorSet.h"

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "content/DecorData.h"
#include "content/MeshObjects.h"
#include "content/assets/DecorArt.h"
#include "content/assets/Materials.h"
#include "content/assets/Meshes.h"
#include "content/assets/Primitives.h"
#include "decor/ShopItemsEnabled.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"

namespace content {
namespace {

using decordata::Category;
using engine::GameObject;

// Where an object category stands in the room and how it is turned (degrees round Y).
struct Placement {
  glm::vec3 at;   // metres, room frame
  float yaw = 0;  // degrees
};

// Half the depth, because the room frame has z = 0 midway between front and back.
constexpr float kWallZ = assets::kRoomDepth * 0.5f;  // the back wall

// Fans and lamps are placed at ceiling height, the other objects on the floor at y = 0. The
// default serves the texture categories, which buildObjects is not called for.
Placement placementOf(Category c) {
  switch (c) {
    case decordata::Chairs: return {{-2.3f, 0.0f, -0.2f}, -90.0f};
    case decordata::Sofa: return {{-1.5f, 0.0f, 1.85f}, 0.0f};
    case decordata::Fan: return {{0.0f, assets::kRoomHeight, 0.8f}, 0.0f};
    case decordata::Lamp: return {{-1.5f, assets::kRoomHeight, 0.4f}, 0.0f};
    case decordata::Furniture: return {{2.4f, 0.0f, 1.2f}, 90.0f};
    default: return {};
  }
}

// All items of a category share this shape and differ only in tint and scale. The default stands
// for Furniture, so a new object category needs a case here and in the helpers around it, or it
// appears as a shelf.
std::shared_ptr<const engine::Mesh> meshOf(Category c) {
  switch (c) {
    case decordata::Chairs: return assets::salonChair();
    case decordata::Sofa: return assets::sofa();
    case decordata::Fan: return assets::ceilingFan();
    case decordata::Lamp: return assets::ceilingLamp();
    default: return assets::shelf();
  }
}

std::shared_ptr<engine::Material> baseMaterialOf(Category c) {
  switch (c) {
    case decordata::Chairs:
    case decordata::Sofa: return assets::leatherMaterial();
    case decordata::Fan:
    case decordata::Lamp: return assets::metalMaterial();
    default: return assets::woodMaterial();
  }
}

// Names both the group and its items: "Sofas" holds "Sofas0", "Sofas1" and so on.
const char* groupName(Category c) {
  switch (c) {
    case decordata::Chairs: return "Chairs";
    case decordata::Sofa: return "Sofas";
    case decordata::Fan: return "Fans";
    case decordata::Lamp: return "CeilingLamps";
    default: return "Furniture";
  }
}

// Every item of an object category, all in the same place, hidden until chosen.
ShopItemsEnabled::ObjectList buildObjects(GameObject& root, Category c) {
  const auto& items = decordata::catalogue().items[std::size_t(c)];
  const Placement place = placementOf(c);
  GameObject* group = GameObject::create(groupName(c), &root);
  // Position and turn go on the group, so the items stay at its origin and each one's scale
  // applies about that same point.
  group->transform().setLocalPosition(place.at);
  group->transform().setLocalEulerAngles({0.0f, place.yaw, 0.0f});
  ShopItemsEnabled::ObjectList list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    GameObject* item = GameObject::create(std::string(groupName(c)) + std::to_string(i), group);
    item->transform().setLocalScale(glm::vec3(items[i].scale));
    auto* r = item->addComponent<engine::MeshRenderer>();
    r->mesh = meshOf(c);
    // The tint goes on a copy of the base material, so one item's colour cannot reach its
    // neighbours or the base.
    auto tint = std::make_shared<engine::Material>(*baseMaterialOf(c));
    tint->setColor(glm::vec4(items[i].colour, 1.0f));
    r->setMaterial(tint);
    // The items occupy the same spot, so just one may start active: item 0, the free one.
    item->setActive(i == 0);
    list.push_back(item);
  }
  return list;
}

// The textures of a texture category, by item number.
ShopItemsEnabled::TextureList texturesOf(Category c, const char* stem) {
  ShopItemsEnabled::TextureList list;
  const auto& items = decordata::catalogue().items[std::size_t(c)];
  // The number joined to the stem is the item number, as in "carpet0" and "carpet1", so each
  // texture of a category gets its own name.
  for (std::size_t i = 0; i < items.size(); ++i)
    list.push_back(assets::decorTexture(std::string(stem) + std::to_string(i), items[i]));
  return list;
}

// A surface of this copy with a material of its own that can dissolve.
engine::MeshRenderer* surface(GameObject& root, const char* name, std::shared_ptr<const engine::Mesh> mesh,
                              const glm::vec3& at, const std::shared_ptr<engine::Texture>& first) {
  GameObject* go = GameObject::create(name, &root);
  go->transform().setLocalPosition(at);
  auto* r = go->addComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  // A new material on each call keeps surfaces independent: the two carpets start with the same
  // texture but can still be changed apart.
  auto m = std::make_shared<engine::Material>(std::string(name) + "Material", "Standard");
  m->setFloat("_Glossiness", 0.15f);
  m->setFloat("_DissolveAmount", 0.0f);
  m->setMainTexture(first);
  r->setMaterial(m);
  return r;
}

void build(GameObject& root) {
  auto* shown = root.addComponent<ShopItemsEnabled>();
  shown->Seatsitem = buildObjects(root, decordata::Chairs);
  shown->Sofaitem = buildObjects(root, decordata::Sofa);
  shown->Fanitem = buildObjects(root, decordata::Fan);
  shown->CellingLampsitem = buildObjects(root, decordata::Lamp);
  shown->Furnitureitem = buildObjects(root, decordata::Furniture);
  shown->Carpetitem = texturesOf(decordata::Carpet, "carpet");
  shown->Stickeritem = texturesOf(decordata::Stickers, "sticker");
  shown->Wallitem = texturesOf(decordata::Wall, "wall");

  // front() needs a filled list, which the catalogue ensures: at least five items when loaded, one
  // in the fallback. The heights 0.005 and 0.006 keep the two carpets off the floor's plane and
  // off each other's, where they could flicker.
  shown->CarpetMesh = surface(root, "Carpet", assets::carpet(), {0.0f, 0.005f, -0.4f}, shown->Carpetitem.front());
  engine::MeshRenderer* mat =
      surface(root, "Carpet1", assets::carpet(), {1.5f, 0.006f, -1.7f}, shown->Carpetitem.front());
  // Half size across the floor, a quarter of the big carpet's area.
  mat->gameObject().transform().setLocalScale({0.5f, 1.0f, 0.5f});
  shown->CarpetMesh1 = mat;
  // The sticker hangs 0.03 in front of the wall and the paper 0.005, so the sticker stays 0.025
  // clear of the paper.
  shown->StickerMesh = surface(root, "Sticker", assets::stickerQuad(), {-1.2f, 1.75f, kWallZ - 0.03f},
                               shown->Stickeritem.front());
  shown->StickerMesh->gameObject().transform().setLocalScale(glm::vec3(1.6f));
  // The papered back wall: slot 0 is a clear base coat, the paper itself is slot 1.
  engine::MeshRenderer* wall = surface(root, "Wallpaper", assets::quad(assets::kRoomWidth, assets::kRoomHeight),
                                       {0.0f, assets::kRoomHeight * 0.5f, kWallZ - 0.005f}, shown->Wallitem.front());
  auto base = std::make_shared<engine::Material>("WallpaperBase", "Standard");
  base->setColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  // surface() has left the paper's material in slot 0; inserting before it moves the paper to slot
  // 1. Appending the base coat instead would swap the two slots.
  wall->materials.insert(wall->materials.begin(), base);
  shown->WallMesh = wall;
  // The decor rests; choosing in the shop swaps what is shown.
  markStatic(root);
}

}  // namespace

// build makes new surface materials on each run, which is what keeps a dissolve in one copy from
// showing in another.
engine::Template decorTemplate() { return engine::Template{"ShopSpawnObject", build}; }

}  // namespace content
