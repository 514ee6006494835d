#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace engine {

// Builds a recipe into its own object the first time that object is on in the scene. A scene
// can so hold many trees it seldom shows (a customer for every level's ending) without
// building them all as it loads; the tree, once built, stays.
class DeferredBuild : public Behaviour {
public:
  Template recipe;  // what is built into the object; its name is not used

  // Whether the recipe has been built.
  bool built() const { return built_; }
  // Builds the recipe, once.
  void onEnable() override;

private:
  bool built_ = false;  // the recipe ran
};

}  // namespace engine
