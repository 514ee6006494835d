/*
 * Drives the frame: time, queued work and input come first, then starts, fixed steps, updates,
 * delayed calls, routines, late updates and destruction. Components sit in one general list and
 * three per-frame hook lists, each hook list with a bitset of entries worth visiting. Hooks may
 * add or remove components while a list is being walked, so removal leaves a null hole and
 * compaction waits until the end of the frame. Starts and destroys go through queues of handles
 * that are checked before use.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <bit>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"

namespace engine {
namespace {
Engine* g_current = nullptr;  // the engine of this process
}  // namespace

Engine::Engine(Clock& clock)
    : clock_(&clock), lastNow_(clock.now()), scenes_(std::make_unique<SceneManager>()),
      physics_(std::make_unique<Physics>()), input_(std::make_unique<Input>()) {
  g_current = this;
}

Engine::~Engine() {
  quitting_ = true;
  // Runs while this engine is still the current one, because hooks and component destructors reach
  // it through current().
  clearAll();
  routines_.clear();
  invokes_.clear();
  if (g_current == this) g_current = nullptr;
}

// Needs a living engine; code that may run after its end asks exists() first.
Engine& Engine::current() { return *g_current; }

bool Engine::exists() { return g_current != nullptr; }

void Engine::frame() {
  const double now = clock_->now();
  time_.beginFrame(now - lastNow_);
  lastNow_ = now;

  mainThread_.drain();
  input_->processEvents();
  runStarts();
  runFixedSteps();
  // Fixed steps can enable components, and this second pass starts them before the updates.
  runStarts();
  runUpdates(Component::kUpdateHook);
  runInvokes();
  runRoutines();
  runUpdates(Component::kLateUpdateHook);
  runDestroys();
  // No list is being walked at this point, so entries can change index.
  compactComponents();
  scenes_->endOfFrame();
}

void Engine::runStarts() {
  while (!startQueue_.empty()) {
    std::vector<Ref<Component>> batch;
    // Swapping the queue out lets start() queue more components without disturbing this loop; the
    // outer loop then picks them up in the same frame.
    batch.swap(startQueue_);
    for (const Ref<Component>& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      // Cleared before the checks, so a component that is off now can be queued again when it is
      // next enabled.
      c->startQueued_ = false;
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      // runUpdates may have put the component to sleep for not having started, so its bits are set
      // again.
      wakeHooks(*c);
      c->start();
    }
  }
}

void Engine::runFixedSteps() {
  // With a step of 0.02, fixedTime 0 and time 0.05, steps run at 0.02 and 0.04, and the remaining
  // 0.01 waits for a later frame. The small tolerance keeps rounding from delaying a step that is
  // due.
  while (time_.fixedTime + Time::kFixedDeltaTime <= time_.time + 1e-9) {
    time_.fixedTime += Time::kFixedDeltaTime;
    time_.inFixedStep = true;
    runUpdates(Component::kFixedUpdateHook);
    physics_->step();
    time_.inFixedStep = false;
  }
}

void Engine::runUpdates(std::uint8_t hook) {
  const int h = hook == Component::kUpdateHook ? 0 : hook == Component::kFixedUpdateHook ? 1 : 2;
  std::vector<Component*>& list = hookLists_[h];
  std::vector<std::uint64_t>& awake = hookAwake_[h];
  // Fixed up front, so components registered during this pass wait for the next one.
  const std::size_t n = list.size();
  // Sleeping entries (most of a scene's hidden panels) cost nothing: only awake bits are
  // visited, in list order; a word is re-read after every call so an entry woken ahead runs.
  for (std::size_t base = 0; base < n; base += 64) {
    const std::size_t word = base >> 6;
    std::uint64_t seen = 0;  // this word's bits up to the entry last visited
    for (std::uint64_t bits = awake[word]; bits; bits = awake[word] & ~seen) {
      const int bit = std::countr_zero(bits);
      const std::size_t i = base + std::size_t(bit);
      // Higher bits in the last word belong to entries added during this pass.
      if (i >= n) break;
      // Bit 3 gives 16 - 1 = 15, masking bits 0 to 3. For bit 63 the shift overflows to 0, and
      // subtracting 1 sets the whole word.
      seen |= (std::uint64_t(2) << bit) - 1;
      Component* c = list[i];
      if (!c || !c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) {
        // Puts the entry to sleep; wakeHooks sets the bit again when the component starts or is
        // enabled.
        awake[word] &= ~(std::uint64_t(1) << bit);
        continue;
      }
      switch (hook) {
        case Component::kUpdateHook: c->update(); break;
        case Component::kFixedUpdateHook: c->fixedUpdate(); break;
        default: c->lateUpdate(); break;
      }
      // The base hook cleared its bit: this component has no such hook; it leaves the list.
      if (i < list.size() && list[i] == c && !(c->hooks_ & hook)) {
        list[i] = nullptr;
        c->hookSlot_[h] = SIZE_MAX;
        hookHoles_[h] = true;
      }
    }
  }
}

void Engine::runInvokes() {
  if (invokes_.empty()) return;
  // Holds indexes, not references, because an operation may call invoke and make the vector
  // reallocate.
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < invokes_.size(); ++i)
    if (!invokes_[i].cancelled && invokes_[i].at <= time_.time + 1e-9) due.push_back(i);
  // Calls due at the same time keep the order in which they were requested.
  std::stable_sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) { return invokes_[a].at < invokes_[b].at; });
  for (const std::size_t i : due) {
    // An operation that ran earlier in this loop may have cancelled this one.
    if (invokes_[i].cancelled) continue;
    // Marked before the call, so an operation can schedule itself again and the new slot survives
    // the cleanup below.
    invokes_[i].cancelled = true;
    Component* owner = invokes_[i].owner;
    const std::string operation = invokes_[i].operation;
    if (!reflect::callOperation(*owner, operation))
      Log::error("invoke: " + operation + " is not an operation of " + reflect::typeNameOf(*owner));
  }
  std::erase_if(invokes_, [](const InvokeSlot& s) { return s.cancelled; });
}

void Engine::wakeHooks(const Component& component) {
  for (int h = 0; h < 3; ++h) {
    const std::size_t i = component.hookSlot_[h];
    if (i < hookLists_[h].size() && hookLists_[h][i] == &component)
      hookAwake_[h][i >> 6] |= std::uint64_t(1) << (i & 63);
  }
}

void Engine::runRoutines() {
  // Routines started during this pass are left for the next frame; startRoutine has already run
  // them to their first wait.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (routines_[i].stopped) continue;
    if (routines_[i].routine.done()) {
      routines_[i].stopped = true;
      continue;
    }
    const RoutineWait& w = routines_[i].routine.wait();
    // A wait stamped with this frame is not tested yet, which is what makes NextFrame last until a
    // later frame.
    if (w.frame == time_.frameCount && w.kind != RoutineWait::Kind::None) continue;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::None: ready = true; break;
      case RoutineWait::Kind::GameTime: ready = time_.time + 1e-9 >= w.until; break;
      case RoutineWait::Kind::RealTime: ready = time_.unscaledTime + 1e-9 >= w.until; break;
      case RoutineWait::Kind::NextFrame: ready = true; break;
      case RoutineWait::Kind::Until: ready = !w.condition || w.condition(); break;
    }
    // Evaluating the condition may itself have stopped the routine.
    if (!ready || routines_[i].stopped) continue;
    routines_[i].routine.resume();
    if (routines_[i].routine.done()) routines_[i].stopped = true;
  }
  std::erase_if(routines_, [](const RoutineSlot& s) { return s.stopped; });
}

void Engine::runDestroys() {
  // Destroying objects can queue more of them, so batches are taken until the queue stays empty. A
  // handle whose object has already gone gives null and is passed over.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(destroyQueue_);
    for (const Ref<Object>& ref : batch) {
      Object* o = ref.get();
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o))
        go->destroyNow();
      else if (auto* c = dynamic_cast<Component*>(o))
        GameObject::destroy(c, true);
    }
  }
}

void Engine::compactComponents() {
  for (int h = 0; h < 3; ++h) {
    if (!hookHoles_[h]) continue;
    std::vector<Component*>& list = hookLists_[h];
    std::vector<std::uint64_t>& awake = hookAwake_[h];
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
      Component* c = list[r];
      if (!c) continue;
      const bool on = (awake[r >> 6] >> (r & 63)) & 1;
      c->hookSlot_[h] = w;
      list[w] = c;
      std::uint64_t& word = awake[w >> 6];
      // Moves the awake bit along with its entry. As w never exceeds r, bits not yet read are not
      // overwritten.
      word = (word & ~(std::uint64_t(1) << (w & 63))) | (std::uint64_t(on) << (w & 63));
      ++w;
    }
    list.resize(w);
    awake.resize((w + 63) >> 6);
    // Clears the spare bits: 70 entries need two words, and the second keeps its low 6 bits.
    if (w & 63) awake.back() &= (std::uint64_t(1) << (w & 63)) - 1;
    hookHoles_[h] = false;
  }
  if (!componentsHoles_) return;
  std::size_t w = 0;
  for (std::size_t r = 0; r < components_.size(); ++r) {
    Component* c = components_[r];
    if (!c) continue;
    c->slot_ = w;
    components_[w++] = c;
  }
  components_.resize(w);
  componentsHoles_ = false;
}

void Engine::endBuild() {
  // Builds can nest; components wake when the outermost one ends.
  if (--buildDepth_ > 0) return;
  std::vector<Ref<Component>> pending;
  pending.swap(deferredAwake_);
  for (const Ref<Component>& ref : pending) {
    Component* c = ref.get();
    if (!c || !c->gameObject_->activeInHierarchy_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->awake();
    }
    // awake() may have destroyed the component or switched it or its object off, so the conditions
    // are checked anew.
    if (ref && c->enabled_ && c->gameObject_->activeInHierarchy_ && !c->enableNotified_) {
      c->enableNotified_ = true;
      c->onEnable();
      queueStart(*c);
    }
  }
}

void Engine::clearScene() {
  // Handles, not pointers: a leaving object's hooks may destroy another root at once.
  std::vector<Ref<GameObject>> doomed;
  for (const auto& root : roots_)
    if (!root->survives_) doomed.emplace_back(root.get());
  for (const Ref<GameObject>& o : doomed)
    if (o) o->destroyNow();
}

// Looks up the last root afresh each time, since hooks run by destruction can change the list.
void Engine::clearAll() {
  while (!roots_.empty()) roots_.back()->destroyNow();
}

RoutineId Engine::startRoutine(Component& owner, Routine routine) {
  // An id of 0 means that no routine was started.
  if (!routine.valid()) return 0;
  if (!owner.gameObject_ || !owner.gameObject_->activeInHierarchy_) {
    Log::error("routine not started: " + owner.gameObject().name() + " is inactive");
    return 0;
  }
  const RoutineId id = nextRoutineId_++;
  routines_.push_back(RoutineSlot{id, &owner, std::move(routine), false});
  const std::size_t i = routines_.size() - 1;
  routines_[i].routine.resume();
  if (routines_[i].routine.done()) routines_[i].stopped = true;
  return id;
}

// Marks the slot without erasing it, so indexes stay valid if a routine calls this during
// runRoutines, which erases marked slots at its end.
void Engine::stopRoutine(RoutineId id) {
  for (RoutineSlot& s : routines_)
    if (s.id == id) s.stopped = true;
}

void Engine::stopRoutines(const Component& owner) {
  for (RoutineSlot& s : routines_)
    if (s.owner == &owner) s.stopped = true;
}

std::size_t Engine::runningRoutines() const {
  return std::size_t(std::count_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return !s.stopped; }));
}

void Engine::invoke(Component& owner, const std::string& operation, double delay) {
  // A delay of 2.5 at time 10 falls due at 12.5; a negative delay counts as zero.
  invokes_.push_back(InvokeSlot{&owner, operation, time_.time + (delay < 0 ? 0 : delay), false});
}

void Engine::cancelInvoke(const Component& owner, const std::string* operation) {
  for (InvokeSlot& s : invokes_)
    if (s.owner == &owner && (!operation || s.operation == *operation)) s.cancelled = true;
}

bool Engine::isInvoking(const Component& owner, const std::string& operation) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeSlot& s) {
    return !s.cancelled && s.owner == &owner && s.operation == operation;
  });
}

void Engine::adoptRoot(std::unique_ptr<GameObject> object) { roots_.push_back(std::move(object)); }

// Hands ownership to the caller, or returns null if the object is not a root.
std::unique_ptr<GameObject> Engine::releaseRoot(GameObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == object; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> out = std::move(*it);
  roots_.erase(it);
  return out;
}

void Engine::registerComponent(Component& component) {
  component.slot_ = components_.size();
  components_.push_back(&component);
  for (int h = 0; h < 3; ++h) {
    const std::size_t i = hookLists_[h].size();
    component.hookSlot_[h] = i;
    hookLists_[h].push_back(&component);
    // Entry 64 opens a second word, as 64 >> 6 = 1. New entries begin awake, and runUpdates puts
    // them to sleep if they are not ready.
    if ((i >> 6) >= hookAwake_[h].size()) hookAwake_[h].push_back(0);
    hookAwake_[h][i >> 6] |= std::uint64_t(1) << (i & 63);
  }
}

void Engine::unregisterComponent(Component& component) {
  if (component.slot_ < components_.size() && components_[component.slot_] == &component) {
    // Leaves a hole, because erasing would shift entries under a loop that may be walking the
    // list.
    components_[component.slot_] = nullptr;
    componentsHoles_ = true;
  }
  // With its slots reset, a second call for the same component changes nothing.
  component.slot_ = SIZE_MAX;
  for (int h = 0; h < 3; ++h) {
    const std::size_t i = component.hookSlot_[h];
    if (i < hookLists_[h].size() && hookLists_[h][i] == &component) {
      hookLists_[h][i] = nullptr;
      hookHoles_[h] = true;
    }
    component.hookSlot_[h] = SIZE_MAX;
  }
}

void Engine::queueStart(Component& component) {
  // Comes before the early return, so a component that started long ago gets its per-frame hooks
  // back when enabled again.
  wakeHooks(component);
  if (component.started_ || component.startQueued_) return;
  component.startQueued_ = true;
  startQueue_.emplace_back(&component);
}

void Engine::deferAwake(Component& component) { deferredAwake_.emplace_back(&component); }

void Engine::queueDestroy(Object& object) { destroyQueue_.emplace_back(&object); }

void Engine::setPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  // Components added by a pause hook are not notified in this round; removed ones leave nulls that
  // are skipped.
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (components_[i]) components_[i]->onApplicationPause(paused);
}

}  // namespace engine
