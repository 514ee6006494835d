#include "content/SalonRoom.h"

#include <memory>

#include <glm/glm.hpp>

#include "content/MeshObjects.h"
#include "content/assets/Materials.h"
#include "content/assets/Meshes.h"
#include "content/assets/Primitives.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "render/MirrorReflection.h"

namespace content {
namespace {

using engine::GameObject;

}  // namespace

void buildSalonRoom() {
  GameObject* room = GameObject::create("Room");
  meshObject("Floor", room, assets::roomFloor(), assets::floorMaterial());
  meshObject("Walls", room, assets::roomWalls(), assets::wallPaintMaterial(0));
  meshObject("Ceiling", room, assets::roomCeiling(), assets::wallPaintMaterial(1));
  // The wall behind the camera with the salon's door and a poster: what the mirror shows.
  const float frontZ = -assets::kRoomDepth * 0.5f;
  GameObject* front = meshObject("FrontWall", room, assets::quad(assets::kRoomWidth, assets::kRoomHeight),
                                 assets::wallPaintMaterial(0), {0.0f, assets::kRoomHeight * 0.5f, frontZ});
  front->transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
  meshObject("Door", room, assets::box({0.9f, 2.05f, 0.06f}), assets::woodMaterial(), {1.5f, 1.025f, frontZ + 0.03f});
  GameObject* poster = meshObject("Poster", room, assets::quad(0.7f, 0.9f), assets::wallPaintMaterial(4),
                                  {-0.9f, 1.6f, frontZ + 0.01f});
  poster->transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
  // The mirror hangs on the back wall beside the customer, facing the camera.
  GameObject* mirror = GameObject::create("Mirror", room);
  mirror->transform().setPosition({1.15f, 1.5f, assets::kRoomDepth * 0.5f - 0.02f});
  addRenderer(mirror, assets::mirrorFrame(), assets::woodMaterial());
  // The glass is a flat plane whose up axis faces the room: the reflection's plane and normal.
  auto glass = std::make_shared<engine::Material>(*assets::mirrorMaterial());
  glass->shader = "Mirror";
  glass->setRenderTexture("_ReflectionTex", nullptr);
  GameObject* pane = meshObject("MirrorGlass", mirror, assets::plane(0.68f, 0.98f), glass, {0.0f, 0.0f, -0.005f});
  pane->transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  pane->addComponent<render::MirrorReflection>();
  markStatic(*room);
}

}  // namespace content
