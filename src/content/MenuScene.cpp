#include "content/MenuScene.h"

#include <string>

#include <glm/glm.hpp>

#include "content/DecorData.h"
#include "content/DecorSet.h"
#include "content/MenuUi.h"
#include "content/SalonRoom.h"
#include "content/SoundController.h"
#include "content/assets/DecorArt.h"
#include "content/assets/Materials.h"
#include "content/assets/Meshes.h"
#include "decor/CustomizeScript.h"
#include "frontend/MenuManager.h"
#include "level/TutorialObjects.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneManager.h"
#include "platform/packages/camerarig/CameraBrain.h"
#include "platform/packages/camerarig/VirtualCamera.h"

namespace content {
namespace {

using engine::GameObject;

constexpr int kLevelButtons = 20;  // one a level of the catalogue

// A view of the room: where the eye is and what it looks at.
struct View {
  glm::vec3 eye;     // metres, room frame
  glm::vec3 target;  // what is centred
};

// The menu's own view over the salon, and each shop category's view of its decor (by panel).
const View kOverview{{0.6f, 1.7f, -2.2f}, {-0.2f, 1.0f, 1.2f}};
// Each looks a little below its decor, so the decor stands above the shop's buttons.
const View kCategoryViews[CustomizeScript::PanelCount] = {
    {{-0.4f, 1.3f, -1.6f}, {-2.3f, 0.0f, -0.2f}},    // chairs
    {{-0.7f, 1.7f, 0.7f}, {-1.2f, 1.35f, 2.47f}},    // stickers on the back wall
    {{-0.6f, 1.4f, -0.4f}, {-1.5f, 0.0f, 1.85f}},    // sofa
    {{0.8f, 2.6f, -2.2f}, {0.5f, -0.5f, -0.9f}},     // both carpets
    {{0.0f, 1.6f, -2.0f}, {0.0f, 1.0f, 2.5f}},       // the papered wall
    {{0.3f, 1.2f, -1.2f}, {0.0f, 2.2f, 0.8f}},       // ceiling fan
    {{-0.4f, 1.2f, -1.4f}, {-1.5f, 1.9f, 0.4f}},     // ceiling lamp
    {{0.4f, 1.3f, -0.9f}, {2.4f, 0.4f, 1.2f}},       // furniture
};

GameObject* viewpoint(const std::string& name, const View& v, int priority, GameObject* parent) {
  GameObject* go = GameObject::create(name, parent);
  go->transform().setPosition(v.eye);
  go->transform().lookAt(v.target);
  auto* cam = go->addComponent<rig::VirtualCamera>();
  cam->priority = priority;
  cam->fieldOfView = 55.0f;
  return go;
}

// The shop's price lists from the catalogue; object records get their objects at hand-over.
void fillShopLists(CustomizeScript& shop) {
  const decordata::Catalogue& data = decordata::catalogue();
  auto objects = [&](std::vector<CustomizeScript::Items>& list, decordata::Category c) {
    for (const decordata::DecorItem& item : data.items[std::size_t(c)]) list.push_back({nullptr, item.price});
  };
  auto textures = [&](std::vector<CustomizeScript::TextureItems>& list, decordata::Category c, const char* stem) {
    const auto& items = data.items[std::size_t(c)];
    for (std::size_t i = 0; i < items.size(); ++i)
      list.push_back({assets::decorTexture(std::string(stem) + std::to_string(i), items[i]), items[i].price});
  };
  objects(shop.Seatsitem, decordata::Chairs);
  textures(shop.Stickeritem, decordata::Stickers, "sticker");
  objects(shop.Sofaitem, decordata::Sofa);
  textures(shop.Carpetitem, decordata::Carpet, "carpet");
  textures(shop.Wallitem, decordata::Wall, "wall");
  objects(shop.Fanitem, decordata::Fan);
  objects(shop.CellingLampsitem, decordata::Lamp);
  objects(shop.Furnitureitem, decordata::Furniture);
}

void buildMenu() {
  // Started straight into the menu, the scene brings its own sound controller; after the
  // splash this copy removes itself.
  buildSoundController();

  GameObject* camera = GameObject::create("Main Camera");
  camera->setTag("MainCamera");
  camera->transform().setPosition(kOverview.eye);
  camera->transform().lookAt(kOverview.target);
  auto* lens = camera->addComponent<engine::Camera>();
  lens->fieldOfView = 55.0f;
  lens->nearClipPlane = 0.05f;
  lens->farClipPlane = 50.0f;
  camera->addComponent<rig::CameraBrain>();

  buildSalonRoom();
  // The empty salon chair in the middle of the room, waiting for the next customer.
  GameObject* chair = GameObject::create("SalonChair");
  auto* seat = chair->addComponent<engine::MeshRenderer>();
  seat->mesh = assets::salonChair();
  seat->setMaterial(assets::leatherMaterial());

  GameObject* views = GameObject::create("Views");
  viewpoint("MenuView", kOverview, 10, views);

  GameObject* controller = GameObject::create("MenuManager");
  auto* menu = controller->addComponent<MenuManager>();
  auto* shop = controller->addComponent<CustomizeScript>();
  auto* tutorial = GameObject::create("ShopTutorial")->addComponent<TutorialObjects>();
  menu->SpawnShop = decorTemplate();
  // Opening level selection fades through pink; the shop closes behind a soft dark fade.
  menu->Transition = {transition::TransitionProfile{{0.98f, 0.72f, 0.78f, 1.0f}, 0.3f, 1.4f, 0.3f},
                      transition::TransitionProfile{{0.98f, 0.72f, 0.78f, 0.6f}, 0.0f, 0.0f, 0.4f},
                      transition::TransitionProfile{{0.08f, 0.05f, 0.12f, 0.85f}, 0.0f, 0.1f, 0.5f}};
  fillShopLists(*shop);
  for (int p = 0; p < CustomizeScript::PanelCount; ++p) {
    GameObject* view = viewpoint("CategoryCamera" + std::to_string(p), kCategoryViews[p], 20, views);
    view->setActive(false);
    shop->Camera.push_back(view->getComponent<rig::VirtualCamera>());
  }
  menu::buildUi(*menu, *shop, *tutorial, kLevelButtons);
}

}  // namespace

void registerMenuScene(engine::SceneManager& scenes) { scenes.registerScene(kMenuScene, kMenuBuildIndex, buildMenu); }

}  // namespace content
