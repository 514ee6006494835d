#include "render/InstanceId.h"

#include <map>
#include <memory>

#include "platform/engine/Object.h"

namespace render {

int instanceId(const engine::Object& object) {
  // Keyed by the object's life token: a dead object's entry can never match a new object.
  static std::map<std::weak_ptr<engine::LifeToken>, int, std::owner_less<>> ids;  // numbers handed out
  static int next = 1;                                                             // the next number
  const std::weak_ptr<engine::LifeToken> key = object.lifeToken();
  if (const auto it = ids.find(key); it != ids.end()) return it->second;
  if (ids.size() >= 256) std::erase_if(ids, [](const auto& entry) { return entry.first.expired(); });
  return ids.emplace(key, next++).first->second;
}

}  // namespace render
