#pragma once
#include <vector>

#include "platform/engine/GameObject.h"

// The level's small scene chores: switching objects that may be missing on and off.
namespace switches {

// Shows or hides an object, if there is one.
inline void show(const engine::Ref<engine::GameObject>& object, bool on) {
  if (object) object->setActive(on);
}

// Shows or hides every object of a list.
inline void showAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool on) {
  for (const auto& o : objects) show(o, on);
}

// Whether the list holds `go`.
inline bool holds(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* go) {
  for (const auto& r : list)
    if (r.get() == go) return true;
  return false;
}

}  // namespace switches
