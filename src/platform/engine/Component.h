#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct PointerEventData;

// A piece of behaviour or data attached to a game object. Subclasses override the hooks they
// need; the engine calls them in the order of the frame (see Engine::frame).
class Component : public Object {
public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& tag() const;
  bool compareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  // update, fixedUpdate and lateUpdate: see the private section.
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Physics and pointer hooks.
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onMouseDown() {}
  virtual void onMouseUp() {}
  // Widget pointer hooks; a component that takes them returns true from wantsUiPointer.
  virtual bool wantsUiPointer() const { return false; }
  virtual void onPointerDown(const PointerEventData& /*event*/) {}
  virtual void onDrag(const PointerEventData& /*event*/) {}
  virtual void onPointerUp(const PointerEventData& /*event*/) {}
  // Called for each camera about to draw this object's renderer.
  virtual void onWillRenderObject() {}
  // The application went to the background (true) or came back (false).
  virtual void onApplicationPause(bool /*paused*/) {}

  // Starts a timed sequence owned by this component; it runs to its first wait at once.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  // Calls the operation registered under `operation` after `delay` seconds of game time.
  void invoke(const std::string& operation, float delay);
  void cancelInvoke(const std::string& operation);
  void cancelInvoke();
  bool isInvoking(const std::string& operation) const;

protected:
  void setEnabledInternal(bool enabled);

private:
  friend class GameObject;
  friend class Engine;

  // Per-frame hooks, overridden by the components that need them. These defaults tell the
  // engine that the component has no such hook, and it stops calling them; so they are
  // private, and an override cannot chain to them (there is nothing to chain to).
  virtual void update() { hooks_ &= ~kUpdateHook; }
  virtual void fixedUpdate() { hooks_ &= ~kFixedUpdateHook; }
  virtual void lateUpdate() { hooks_ &= ~kLateUpdateHook; }

  static constexpr std::uint8_t kUpdateHook = 1, kFixedUpdateHook = 2, kLateUpdateHook = 4;

  GameObject* gameObject_ = nullptr;  // owner, set when attached
  bool enabled_ = true;               // own enabled flag
  bool awoken_ = false;               // awake has run
  bool started_ = false;              // start has run
  bool startQueued_ = false;          // waiting in the engine's start list
  bool enableNotified_ = false;       // onEnable ran without a matching onDisable
  std::uint8_t hooks_ = kUpdateHook | kFixedUpdateHook | kLateUpdateHook;  // per-frame hooks still overridden
  std::size_t slot_ = SIZE_MAX;       // index in the engine's component list
  std::size_t hookSlot_[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};  // index in each per-frame hook list
};

// A component that can be switched on and off by itself.
class Behaviour : public Component {
public:
  void setEnabled(bool enabled) { setEnabledInternal(enabled); }
};

}  // namespace engine
