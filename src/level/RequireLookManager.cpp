/*
 * Shows a model of the finished look on a separate stage while the game's canvas and customer are
 * hidden. On start it publishes itself and opens the view, and StartGameAgain reverses the
 * switches. The canvas, the customer and the tools belong to GameManager and are reached through
 * its instance; without one, only the model and its rotator are handled. The model is built on
 * first opening and kept for later ones.
 */
#include "level/RequireLookManager.h"

#include "core/PrefKeys.h"
#include "level/GameManager.h"
#include "level/SceneSwitches.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"

using switches::holds;
using switches::show;
using switches::showAll;


// Publishes the view and opens it, except on tattoo levels.
void RequireLookManager::start() {
  instance = this;
  GameManager* gm = GameManager::instance.get();
  if (gm && gm->level().selectLevelType == core::LevelType::Tattoo) return;
  ShowRequiredLook();
}

void RequireLookManager::onDestroy() {
  // The reference is cleared only if it still points here, so destroying an older view does not
  // unpublish a newer one.
  if (instance == this) instance.reset();
}

// Opens the view with this component's own model and stage.
void RequireLookManager::ShowRequiredLook() {
  GameManager* gm = GameManager::instance.get();
  if (gm) {
    gm->AllToolsOff();
    show(gm->gameCanvas, false);
    show(gm->requiredLookObject, true);
    show(gm->Charcter, false);
  }
  // An existing model is reused, so reopening the view does not stack a second one on the stage.
  if (!Currentplayer) {
    const int stored = engine::Prefs::instance().getInt(PrefKeys::SelectedLevel);
    // The saved level number picks the model: with five looks, 0 to 4 are accepted, and anything
    // else is logged and leaves the stage empty.
    if (stored >= 0 && std::size_t(stored) < requiredLooks.size()) {
      // Without a spawn point the model stands unrotated at the origin and has no parent.
      const engine::Transform* at = spawnPoint ? &spawnPoint->transform() : nullptr;
      Currentplayer = engine::instantiate(requiredLooks[std::size_t(stored)], at ? at->position() : glm::vec3(0.0f),
                                          at ? at->rotation() : glm::quat(1, 0, 0, 0), spawnPoint.get());
    } else {
      engine::Log::error("RequireLookManager: no required-look model for level " + std::to_string(stored));
    }
  }
  show(Rotator, true);
}

// Closes the view straight away, with no advertisement.
void RequireLookManager::StartGameAgain() {
  if (GameManager* gm = GameManager::instance.get()) {
    show(gm->gameCanvas, true);
    show(gm->requiredLookObject, false);
    show(gm->Charcter, true);
  }
  show(Rotator, false);
}

static const bool registered = engine::reflect::type<RequireLookManager>("RequireLookManager")
                                   .instance([] { return RequireLookManager::instance.get(); })
                                   .field("Currentplayer", &RequireLookManager::Currentplayer)
                                   .field("spawnPoint", &RequireLookManager::spawnPoint)
                                   .field("Rotator", &RequireLookManager::Rotator)
                                   .op("ShowRequiredLook", &RequireLookManager::ShowRequiredLook)
                                   .op("StartGameAgain", &RequireLookManager::StartGameAgain)
                                   .done();
