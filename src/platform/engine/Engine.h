#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace engine {

class Component;
class GameObject;
class SceneManager;
class Physics;
class Input;
class Prefs;

// Screen size in pixels, origin lower left.
struct Screen {
  int width = 720;    // pixels across
  int height = 1280;  // pixels up
};

// The one engine of the process: the scene's objects, time, the frame loop and its parts.
class Engine {
public:
  explicit Engine(Clock& clock);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine now running; every scene object belongs to it.
  static Engine& current();
  static bool exists();

  // Runs one frame: input, fixed steps, update, delayed calls and routines, late update,
  // end-of-frame destruction, scene switch.
  void frame();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Clock& clock() { return *clock_; }
  SceneManager& scenes() { return *scenes_; }
  Physics& physics() { return *physics_; }
  Input& input() { return *input_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  Screen& screen() { return screen_; }

  // Root objects of the scene, in creation order (surviving ones included).
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // Every live component, in the order attached; may hold nulls between compactions.
  const std::vector<Component*>& components() const { return components_; }
  // Removes and destroys every root not marked to survive scene loads.
  void clearScene();
  // Destroys every object, surviving ones too.
  void clearAll();

  // Routine and delayed-call bookkeeping used by Component.
  RoutineId startRoutine(Component& owner, Routine routine);
  void stopRoutine(RoutineId id);
  void stopRoutines(const Component& owner);
  std::size_t runningRoutines() const;
  void invoke(Component& owner, const std::string& operation, double delay);
  void cancelInvoke(const Component& owner, const std::string* operation);
  bool isInvoking(const Component& owner, const std::string& operation) const;

  // Hierarchy bookkeeping used by GameObject.
  void adoptRoot(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> releaseRoot(GameObject* object);
  void registerComponent(Component& component);
  void unregisterComponent(Component& component);
  void queueStart(Component& component);
  void queueDestroy(Object& object);
  bool isQuitting() const { return quitting_; }
  // While a scene or template is being built, components wake only once it is complete, so
  // every field is wired before the first awake.
  void beginBuild() { ++buildDepth_; }
  void endBuild();
  bool building() const { return buildDepth_ > 0; }
  void deferAwake(Component& component);
  // The application goes to the background or comes back: every component hears it.
  void setPaused(bool paused);
  bool paused() const { return paused_; }

private:
  void runStarts();
  void runFixedSteps();
  void runUpdates(std::uint8_t hook);
  void runInvokes();
  void runRoutines();
  void runDestroys();
  void compactComponents();
  // Marks the component's hook entries for a visit in the coming passes.
  void wakeHooks(const Component& component);

  struct RoutineSlot {
    RoutineId id = 0;              // handle given to the owner
    Component* owner = nullptr;    // component that started it
    Routine routine;               // the coroutine
    bool stopped = false;          // ended or stopped; freed after the routine pass
  };
  struct InvokeSlot {
    Component* owner = nullptr;    // component whose operation runs
    std::string operation;         // registered operation name
    double at = 0.0;               // game time to run at
    bool cancelled = false;        // dropped before it ran
  };

  Clock* clock_ = nullptr;                              // real-time source
  double lastNow_ = 0.0;                                // clock reading of the previous frame
  Time time_;                                           // the frame's time
  Screen screen_;                                       // display size
  std::unique_ptr<SceneManager> scenes_;                // registered scenes and loads
  std::unique_ptr<Physics> physics_;                    // colliders, triggers, rays
  std::unique_ptr<Input> input_;                        // pointer, touches, widget events
  MainThreadQueue mainThread_;                          // results from other threads
  std::vector<std::unique_ptr<GameObject>> roots_;      // root objects, owned
  std::vector<Component*> components_;                  // live components in attach order
  bool componentsHoles_ = false;                        // components_ holds nulls
  // Components that still override update, fixedUpdate and lateUpdate: a component whose
  // base hook ran once (it has none of its own) leaves that list for good.
  std::vector<Component*> hookLists_[3];
  bool hookHoles_[3] = {false, false, false};           // a hook list holds nulls
  // One bit per hook-list entry: clear once a pass found the entry null, not started,
  // disabled or inactive; set again when it registers, is queued to start, or starts.
  std::vector<std::uint64_t> hookAwake_[3];
  std::vector<Ref<Component>> startQueue_;              // waiting for their first start
  std::vector<RoutineSlot> routines_;                   // running timed sequences
  RoutineId nextRoutineId_ = 1;                         // next routine handle
  std::vector<InvokeSlot> invokes_;                     // pending delayed calls
  std::vector<Ref<Object>> destroyQueue_;               // to destroy at the end of the frame
  bool quitting_ = false;                               // tearing down
  bool paused_ = false;                                 // application in the background
  int buildDepth_ = 0;                                  // nested scene/template builds running
  std::vector<Ref<Component>> deferredAwake_;           // attached while building, not yet awake
};

}  // namespace engine
