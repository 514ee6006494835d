/*
 * Builds an object tree from a recipe between beginBuild() and endBuild(), so that its components
 * wake together.
 */
#include "platform/engine/Template.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

GameObject* instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent) {
  Engine& engine = Engine::current();
  engine.beginBuild();
  GameObject* root = GameObject::create(tmpl.name, parent);
  // The pose is set before the recipe runs, so build can read it.
  root->transform().setPosition(position);
  root->transform().setRotation(rotation);
  if (tmpl.build) tmpl.build(*root);
  engine.endBuild();
  return root;
}

}  // namespace engine
