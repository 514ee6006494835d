#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// A recipe for an object tree, made fresh each time it is instantiated (the decor set, a
// required-look model, a cut mark). No component is ever copied.
struct Template {
  std::string name;                             // what the made root is called
  std::function<void(GameObject& root)> build;  // fills the new root with components and children
};

// Makes a new tree from `tmpl` under `parent` at a world pose; its components wake once the
// whole tree is built.
GameObject* instantiate(const Template& tmpl, const glm::vec3& position = glm::vec3(0.0f),
                        const glm::quat& rotation = glm::quat(1, 0, 0, 0), GameObject* parent = nullptr);

}  // namespace engine
