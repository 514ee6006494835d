#pragma once
#include <glm/glm.hpp>

#include <memory>

namespace engine {
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace content {

// Gives `go` a renderer drawing `mesh` with `material`.
engine::MeshRenderer* addRenderer(engine::GameObject* go, std::shared_ptr<const engine::Mesh> mesh,
                                  std::shared_ptr<engine::Material> material);

// A new object under `parent` at `at`, drawing `mesh` with `material`.
engine::GameObject* meshObject(const char* name, engine::GameObject* parent, std::shared_ptr<const engine::Mesh> mesh,
                               std::shared_ptr<engine::Material> material, const glm::vec3& at = glm::vec3(0.0f));

// Marks `root` and everything under it static: they rest for long stretches.
void markStatic(engine::GameObject& root);

}  // namespace content
