/*
 * Queues pointer and touch events as they are fed and turns them into per-frame state and
 * component callbacks when processEvents runs. A press looks up its widget handler and its
 * collider once and remembers both, so later moves and the release go to those targets wherever
 * the pointer has gone. The pointer is mirrored as the touch with finger id 0, so both views of
 * the input agree. A press that lands on a cover is swallowed up to its release. Hit tests for
 * widgets walk the scene tree, while colliders are found with a ray from the main camera.
 */
#include "platform/engine/Input.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"
#include "platform/engine/UI.h"

namespace engine {
namespace {

constexpr int kIgnoreRaycastLayer = 2;  // colliders on this layer never take the pointer

struct WidgetHit {
  Widget* widget = nullptr;  // topmost widget so far
  int order = 0;             // its canvas's sorting order
};

// Walks depth first and passes the canvas state down by value, so a nested enabled canvas replaces
// the order for its own subtree only. Equal orders let the later widget win: after a hit of order
// 5, another 5 replaces it but a 0 does not.
void collectHit(GameObject& go, const glm::vec2& p, int canvasOrder, bool inScreenCanvas, WidgetHit& best) {
  if (!go.activeInHierarchy()) return;
  if (auto* canvas = go.getComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) {
    canvasOrder = canvas->sortingOrder;
    inScreenCanvas = canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
  }
  if (inScreenCanvas) {
    for (const auto& c : go.components()) {
      auto* w = dynamic_cast<Widget*>(c.get());
      if (!w || !w->raycastTarget || !w->isActiveAndEnabled() || !w->screenRect().contains(p)) continue;
      // Later in the hierarchy draws on top; a higher canvas order beats both.
      if (!best.widget || canvasOrder >= best.order) best = WidgetHit{w, canvasOrder};
    }
  }
  for (int i = 0; i < go.childCount(); ++i) collectHit(*go.child(i), p, canvasOrder, inScreenCanvas, best);
}

}  // namespace

void Input::setCover(CoverAt at, CoverPress press) {
  coverAt_ = std::move(at);
  coverPress_ = std::move(press);
}

void Input::pointerDown(const glm::vec2& position) { queue_.push_back(Event{Event::Kind::Down, position}); }

void Input::pointerMove(const glm::vec2& position) { queue_.push_back(Event{Event::Kind::Move, position}); }

// The release takes effect at the position reached when it is applied, after the moves queued
// before it.
void Input::pointerUp() { queue_.push_back(Event{Event::Kind::Up, position_}); }

void Input::touch(int fingerId, TouchPhase phase, const glm::vec2& position) {
  queue_.push_back(Event{Event::Kind::Touch, position, fingerId, phase});
}

float Input::getAxis(std::string_view axis) const {
  // Moves adding up to 30 pixels in a frame give 3.0.
  if (axis == "Mouse X") return frameDelta_.x * 0.1f;
  if (axis == "Mouse Y") return frameDelta_.y * 0.1f;
  return 0.0f;
}

Touch* Input::findTouch(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void Input::processEvents() {
  // Last frame's finished touches leave; the rest stand still until they move.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
  frameDelta_ = glm::vec2(0.0f);
  downThisFrame_ = upThisFrame_ = false;
  // Events that a callback feeds during the loop land in the other vector, so they wait for the
  // next frame and cannot disturb this iteration.
  processing_.swap(queue_);  // both keep their capacity: no allocation in a steady frame
  for (const Event& e : processing_) {
    switch (e.kind) {
      case Event::Kind::Down: applyDown(e.position); break;
      case Event::Kind::Move: applyMove(e.position); break;
      case Event::Kind::Up: applyUp(); break;
      case Event::Kind::Touch: applyTouch(e.fingerId, e.phase, e.position); break;
    }
  }
  processing_.clear();
}

void Input::applyDown(const glm::vec2& p) {
  // A press without a release in between first ends the previous one, so its targets still hear
  // their up event.
  if (held_ || coverTaken_) applyUp();
  if (!coverAt(p).empty()) {
    // The ad view over the game takes the press; the game hears nothing of it.
    coverTaken_ = true;
    if (coverPress_) coverPress_(p);
    return;
  }
  position_ = lastEventPosition_ = pressPosition_ = p;
  held_ = true;
  downThisFrame_ = true;
  applyTouch(0, TouchPhase::Began, p);
  const PointerEventData event{p, glm::vec2(0.0f), p, 0};
  uiPressed_ = widgetHandlerAt(p);
  if (Component* handler = uiPressed_.get()) {
    GameObject& go = handler->gameObject();
    // Indexing and rereading the size keeps the loop valid when a handler attaches a component to
    // this object.
    for (std::size_t i = 0; i < go.components().size(); ++i)
      if (go.components()[i]->wantsUiPointer()) go.components()[i]->onPointerDown(event);
  }
  // This lookup does not depend on the widget result, so one press can reach both a widget and a
  // collider.
  mousePressed_ = colliderAt(p);
  if (Collider* col = mousePressed_.get()) {
    GameObject& go = col->gameObject();
    for (std::size_t i = 0; i < go.components().size(); ++i) go.components()[i]->onMouseDown();
  }
}

void Input::applyMove(const glm::vec2& p) {
  if (coverTaken_) return;
  // Summed before the held check, so movement with no button down counts too; several moves in one
  // frame add up.
  frameDelta_ += p - position_;
  position_ = p;
  if (!held_) return;
  applyTouch(0, TouchPhase::Moved, p);
  const PointerEventData event{p, p - lastEventPosition_, pressPosition_, 0};
  lastEventPosition_ = p;
  if (Component* handler = uiPressed_.get()) {
    GameObject& go = handler->gameObject();
    for (std::size_t i = 0; i < go.components().size(); ++i)
      if (go.components()[i]->wantsUiPointer()) go.components()[i]->onDrag(event);
  }
}

void Input::applyUp() {
  // A covered press never set held_, so its release only clears the flag and leaves upThisFrame_
  // alone.
  if (coverTaken_) {
    coverTaken_ = false;
    return;
  }
  if (!held_) return;
  held_ = false;
  upThisFrame_ = true;
  applyTouch(0, TouchPhase::Ended, position_);
  const PointerEventData event{position_, position_ - lastEventPosition_, pressPosition_, 0};
  if (Component* handler = uiPressed_.get()) {
    GameObject& go = handler->gameObject();
    for (std::size_t i = 0; i < go.components().size(); ++i)
      if (go.components()[i]->wantsUiPointer()) go.components()[i]->onPointerUp(event);
  }
  uiPressed_.reset();
  if (Collider* col = mousePressed_.get()) {
    GameObject& go = col->gameObject();
    for (std::size_t i = 0; i < go.components().size(); ++i) go.components()[i]->onMouseUp();
  }
  mousePressed_.reset();
}

void Input::applyTouch(int fingerId, TouchPhase phase, const glm::vec2& p) {
  Touch* t = findTouch(fingerId);
  if (phase == TouchPhase::Began) {
    if (!t) {
      touches_.push_back(Touch{fingerId, p, glm::vec2(0.0f), TouchPhase::Began});
      // Sorted by finger id, so getTouch indexes do not depend on the order in which fingers
      // landed.
      std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
      return;
    }
    t->phase = TouchPhase::Began;
    t->position = p;
    return;
  }
  // Moves and releases of a finger that never began are dropped.
  if (!t) return;
  t->deltaPosition += p - t->position;
  t->position = p;
  // A touch that began this frame stays "began" even if it also moved.
  if (phase == TouchPhase::Moved && t->phase == TouchPhase::Began) return;
  // An end does replace "began": a tap pressed and released within one frame reads as Ended, while
  // the button reports both down and up.
  t->phase = phase;
}

Widget* Input::widgetAt(const glm::vec2& p) const {
  if (!coverAt(p).empty()) return nullptr;
  WidgetHit best;
  for (const auto& root : Engine::current().roots()) collectHit(*root, p, 0, false, best);
  return best.widget;
}

Component* Input::widgetHandlerAt(const glm::vec2& p) const {
  Widget* top = widgetAt(p);
  if (!top) return nullptr;
  // Only the topmost widget's own object and its ancestors are tried; a handler behind that widget
  // is not reached.
  for (GameObject* go = &top->gameObject(); go; go = go->parent())
    for (const auto& c : go->components())
      if (c->wantsUiPointer() && c->isActiveAndEnabled()) return c.get();
  return nullptr;
}

Collider* Input::colliderAt(const glm::vec2& p) const {
  const Camera* cam = Camera::main();
  if (!cam) return nullptr;
  const Ray ray = cam->screenPointToRay(p);
  const auto hit = Engine::current().physics().raycast(ray.origin, ray.direction, cam->farClipPlane,
                                                       kAllLayers & ~(1u << kIgnoreRaycastLayer), true);
  return hit ? hit->collider : nullptr;
}

}  // namespace engine
