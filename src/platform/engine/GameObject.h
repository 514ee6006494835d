#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class Engine;

// A node of the scene: name, tag, layer, active flag, ordered children, a transform and
// the components it owns.
class GameObject : public Object {
public:
  // Makes an active object under `parent` (null: a root of the current scene).
  static GameObject* create(std::string name, GameObject* parent = nullptr);
  // Destroys at the end of the frame (or at once when `immediate`).
  static void destroy(GameObject* object, bool immediate = false);
  static void destroy(Component* component, bool immediate = false);
  // Keeps a root object alive across scene loads.
  static void dontDestroyOnLoad(GameObject* object);

  explicit GameObject(std::string name) : Object(std::move(name)) {}
  ~GameObject() override;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  int childCount() const { return int(children_.size()); }
  GameObject* child(int index) const;
  GameObject* findChild(std::string_view name) const;
  int siblingIndex() const;

  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  bool survivesSceneLoad() const { return survives_; }
  // Static: the object rests for long stretches (the room, its decor, the customer's chair), so
  // a renderer may keep its picture while it rests. A renderer still checks every frame that it
  // did not change; the flag only says what is worth keeping. Its children keep their own.
  void setStatic(bool isStatic) { static_ = isStatic; }
  bool isStatic() const { return static_; }
  bool destroyPending() const { return destroyPending_; }

  // Attaches a new component; it wakes at once when the object is active.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren() const {
    if (!activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& c : children_)
      if (T* t = c->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& c : children_) c->getComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Moves this object under `parent` (null: root); used by Transform::setParent.
  void reparent(GameObject* parent);
  // Called by colliders so moves reach the physics world.
  void addColliderUse(int delta) { colliderUses_ += delta; }
  int colliderUses() const { return colliderUses_; }

private:
  friend class Engine;
  friend class Transform;
  void attach(std::unique_ptr<Component> component);
  void updateActiveInHierarchy(bool parentActive);
  void destroyNow();

  Transform transform_{*this};                           // placement
  GameObject* parent_ = nullptr;                         // null for a root
  std::vector<std::unique_ptr<GameObject>> children_;    // ordered children, owned
  std::vector<std::unique_ptr<Component>> components_;   // attached components, owned
  std::string tag_ = "Untagged";                         // tag compared by the game
  int layer_ = 0;                                        // physics and camera layer 0..31
  bool activeSelf_ = true;                               // own active flag
  bool activeInHierarchy_ = false;                       // self and every ancestor active
  bool survives_ = false;                                // root kept across scene loads
  bool static_ = false;                                  // rests for long stretches
  bool destroyPending_ = false;                          // queued for end-of-frame destruction
  int colliderUses_ = 0;                                 // colliders on this object
};

}  // namespace engine
