/*
 * Connects a component to its game object and to the running engine. Tag and transform queries go
 * to the owner, while routines and delayed calls are forwarded to the engine with this component
 * as their owner. Switching a component on or off calls its hooks in matched pairs.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

Component::~Component() {
  // SIZE_MAX means the component is not in the engine's list, so there is nothing to take out.
  if (Engine::exists() && slot_ != SIZE_MAX) Engine::current().unregisterComponent(*this);
}

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::tag() const { return gameObject_->tag(); }

bool Component::compareTag(std::string_view tag) const { return gameObject_->compareTag(tag); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::setEnabledInternal(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object just the flag changes; no hook runs here.
  if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
  if (enabled && !enableNotified_) {
    // Set before the hook runs, so an onEnable that switches the component off again still gets
    // its onDisable.
    enableNotified_ = true;
    onEnable();
    Engine::current().queueStart(*this);
  } else if (!enabled && enableNotified_) {
    enableNotified_ = false;
    onDisable();
  }
}

RoutineId Component::startRoutine(Routine routine) {
  return Engine::current().startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) { Engine::current().stopRoutine(id); }

void Component::stopAllRoutines() { Engine::current().stopRoutines(*this); }

void Component::invoke(const std::string& operation, float delay) {
  Engine::current().invoke(*this, operation, delay);
}

void Component::cancelInvoke(const std::string& operation) { Engine::current().cancelInvoke(*this, &operation); }

// A null name cancels the owner's calls whatever their operation.
void Component::cancelInvoke() { Engine::current().cancelInvoke(*this, nullptr); }

bool Component::isInvoking(const std::string& operation) const {
  return Engine::current().isInvoking(*this, operation);
}

}  // namespace engine
