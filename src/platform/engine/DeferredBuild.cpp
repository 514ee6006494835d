#include "platform/engine/DeferredBuild.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

void DeferredBuild::onEnable() {
  if (built_ || !recipe.build) return;
  built_ = true;
  // As a template is instantiated: the new components wake once the whole tree is there.
  Engine& engine = Engine::current();
  engine.beginBuild();
  recipe.build(gameObject());
  engine.endBuild();
}

}  // namespace engine
