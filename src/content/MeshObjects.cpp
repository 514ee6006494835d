/*
 * Puts drawable objects into the scene tree. One helper creates a child, places it in its parent's
 * space and passes it to another, which attaches the renderer; a third walks a finished tree.
 */
#include "content/MeshObjects.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Renderer.h"

namespace content {

engine::MeshRenderer* addRenderer(engine::GameObject* go, std::shared_ptr<const engine::Mesh> mesh,
                                  std::shared_ptr<engine::Material> material) {
  auto* r = go->addComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->setMaterial(std::move(material));
  return r;
}

engine::GameObject* meshObject(const char* name, engine::GameObject* parent, std::shared_ptr<const engine::Mesh> mesh,
                               std::shared_ptr<engine::Material> material, const glm::vec3& at) {
  engine::GameObject* go = engine::GameObject::create(name, parent);
  go->transform().setLocalPosition(at);
  addRenderer(go, std::move(mesh), std::move(material));
  return go;
}

void markStatic(engine::GameObject& root) {
  root.setStatic(true);
  // Recurses through the children present now, so call it once the tree is complete: a child
  // attached later is not visited.
  for (int i = 0; i < root.childCount(); ++i) markStatic(*root.child(i));
}

}  // namespace content
