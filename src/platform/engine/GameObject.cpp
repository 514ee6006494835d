/*
 * Builds, wakes, switches, moves and tears down the nodes of the scene tree. A parent owns its
 * children and the engine owns the roots, so changing place means handing over one unique_ptr.
 * Components wake in a fixed order, awake once, then onEnable, then a queued start, whether they
 * are attached to an active object or their object becomes active later. awoken_ and
 * enableNotified_ record which hooks ran, so that onDisable and onDestroy reach only components
 * that heard the matching call.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"

namespace engine {

GameObject* GameObject::create(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = owned.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(owned));
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    raw->transform_.markDirty();
  } else {
    raw->activeInHierarchy_ = true;
    Engine::current().adoptRoot(std::move(owned));
  }
  return raw;
}

void GameObject::destroy(GameObject* object, bool immediate) {
  if (!object) return;
  if (immediate) {
    object->destroyNow();
    return;
  }
  // The flag keeps the object from being queued twice when several callers destroy it in the same
  // frame.
  if (object->destroyPending_) return;
  object->destroyPending_ = true;
  Engine::current().queueDestroy(*object);
}

void GameObject::destroy(Component* component, bool immediate) {
  if (!component) return;
  if (immediate) {
    GameObject& owner = component->gameObject();
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
    if (it == list.end()) return;
    if (component->enableNotified_) {
      component->enableNotified_ = false;
      component->onDisable();
    }
    if (component->awoken_) component->onDestroy();
    Engine::current().stopRoutines(*component);
    Engine::current().cancelInvoke(*component, nullptr);
    // Ownership moves out before the emptied slot is erased, so the list is already whole when the
    // component's destructor runs on return.
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(std::find_if(list.begin(), list.end(), [](const auto& c) { return !c; }));
    return;
  }
  Engine::current().queueDestroy(*component);
}

void GameObject::dontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Scene clearing looks at roots only, so marking a grandchild marks the top of its tree and
  // keeps all of that tree.
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  root->survives_ = true;
}

GameObject::~GameObject() {
  // Children first, then components, so nothing sees a half-gone parent.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::child(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[std::size_t(index)].get();
}

// Looks at direct children only; among equal names the first in sibling order wins.
GameObject* GameObject::findChild(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name() == name) return c.get();
  return nullptr;
}

int GameObject::siblingIndex() const {
  if (!parent_) return 0;
  const auto& list = parent_->children_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return int(i);
  return 0;
}

void GameObject::setLayer(int layer) {
  layer_ = std::clamp(layer, 0, 31);
  if (colliderUses_ > 0) Engine::current().physics().markMoved(*this);
}

void GameObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.gameObject_ = this;
  components_.push_back(std::move(component));
  Engine::current().registerComponent(c);
  // On an inactive object the component is registered but sleeps; updateActiveInHierarchy wakes it
  // when the object becomes active.
  if (!activeInHierarchy_) return;
  if (Engine::current().building()) {
    Engine::current().deferAwake(c);
    return;
  }
  const Ref<Component> alive(&c);
  // Set before the call, so an awake that toggles its own object cannot be awoken a second time.
  c.awoken_ = true;
  c.awake();
  // Awake may have destroyed the component (a duplicate controller removing itself).
  if (alive && c.enabled_ && activeInHierarchy_ && !c.enableNotified_) {
    c.enableNotified_ = true;
    c.onEnable();
    Engine::current().queueStart(c);
  }
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root has no parent to hold it back, so its own flag alone decides.
  updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::updateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // An unchanged result ends the walk here. A child switched off itself stays false when its
  // parent turns on (true && false), so its whole subtree hears nothing.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  Engine& engine = Engine::current();
  // Components hear it before the children, as a parent wakes before its children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (now) {
      if (!c.awoken_ && engine.building()) {
        engine.deferAwake(c);
        continue;
      }
      if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
      }
      // The object's state is read again because awake may have just switched it off.
      if (c.enabled_ && activeInHierarchy_ && !c.enableNotified_) {
        c.enableNotified_ = true;
        c.onEnable();
        engine.queueStart(c);
      }
    } else {
      if (c.enableNotified_) {
        c.enableNotified_ = false;
        c.onDisable();
      }
      engine.stopRoutines(c);
    }
  }
  // Passes the member rather than `now`, since a hook above may have changed it meanwhile.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->updateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::reparent(GameObject* newParent) {
  if (newParent == parent_) return;
  // Walking up from the new parent also catches newParent == this; without the check the object
  // would end up owning itself through its descendants.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) {
      Log::error("setParent: an object cannot become its own descendant");
      return;
    }
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == this; });
    self = std::move(*it);
    list.erase(it);
  } else {
    self = Engine::current().releaseRoot(this);
  }
  parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(std::move(self));
  else
    Engine::current().adoptRoot(std::move(self));
  // Hooks fire only if the move changes the effective state, as when going from an active parent
  // to an inactive one.
  updateActiveInHierarchy(newParent ? newParent->activeInHierarchy_ : true);
}

void GameObject::destroyNow() {
  Engine& engine = Engine::current();
  // Leave the hierarchy's events first: disable hooks for the whole subtree.
  if (activeInHierarchy_) {
    activeSelf_ = false;
    updateActiveInHierarchy(false);
  }
  // Runs onDestroy over the whole subtree while every object in it still exists, parents before
  // their children. The deletion itself comes only afterwards.
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_) {
      if (c->awoken_) c->onDestroy();
      engine.stopRoutines(*c);
      engine.cancelInvoke(*c, nullptr);
    }
    for (auto& ch : o->children_) stack.push_back(ch.get());
  }
  // Takes the object out of its owner's list; it is deleted with its subtree when `self` leaves
  // scope, so no member may be touched after that.
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == this; });
    if (it != list.end()) {
      self = std::move(*it);
      list.erase(it);
    }
  } else {
    self = engine.releaseRoot(this);
  }
}

}  // namespace engine
