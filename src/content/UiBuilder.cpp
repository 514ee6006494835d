/*
 * Creates widgets as an object with a rectangle plus the component that draws it. Apart from
 * canvas, the helpers go through placed for the object and its RectTransform. Those that add a
 * drawn component return it, so callers can adjust it further or add listeners; canvas and group
 * return the object, to serve as a parent.
 */
#include "content/UiBuilder.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/UI.h"

namespace ui {
namespace {

engine::GameObject* placed(engine::GameObject* parent, const std::string& name, const Place& place) {
  engine::GameObject* go = engine::GameObject::create(name, parent);
  auto* r = go->addComponent<engine::RectTransform>();
  r->anchor = place.anchor;
  r->position = place.offset;
  r->size = place.size;
  r->stretch = place.stretch;
  return go;
}

}  // namespace

engine::GameObject* canvas(const std::string& name, int sortingOrder, engine::GameObject* parent) {
  engine::GameObject* go = engine::GameObject::create(name, parent);
  go->addComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  return go;
}

engine::Image* panel(engine::GameObject* parent, const std::string& name, const Place& place, const glm::vec4& colour,
                     bool blocks) {
  auto* image = placed(parent, name, place)->addComponent<engine::Image>();
  image->color = colour;
  image->raycastTarget = blocks;
  // A panel that fills the screen keeps square corners, so nothing shows through at the screen's
  // edges.
  image->rounded = !place.stretch;
  return image;
}

engine::Text* text(engine::GameObject* parent, const std::string& name, const Place& place, const std::string& value,
                   int fontSize, const glm::vec4& colour) {
  auto* t = placed(parent, name, place)->addComponent<engine::Text>();
  t->text = value;
  t->fontSize = fontSize;
  t->color = colour;
  return t;
}

engine::Button* button(engine::GameObject* parent, const std::string& name, const Place& place,
                       const std::string& label, const std::string& handler, std::function<void()> call,
                       const glm::vec4& colour) {
  engine::GameObject* go = placed(parent, name, place);
  auto* image = go->addComponent<engine::Image>();
  image->color = colour;
  image->rounded = true;
  auto* b = go->addComponent<engine::Button>();
  b->addListener(handler, std::move(call));
  // An empty label creates no text child at all, as for a full-screen tap area.
  if (!label.empty()) {
    // Anchors refer to the screen and not to the parent, so the label repeats the button's anchor
    // and offset to land on it. `stretch` is not passed on and stays false.
    auto* t = text(go, "Label", Place{place.anchor, place.offset, place.size}, label, 38);
    t->bold = true;
  }
  return b;
}

engine::Slider* slider(engine::GameObject* parent, const std::string& name, const Place& place, float maxValue) {
  auto* s = placed(parent, name, place)->addComponent<engine::Slider>();
  s->maxValue = maxValue;
  // Shows progress only; the player cannot drag it.
  s->interactable = false;
  s->color = glm::vec4(0.35f, 0.85f, 0.45f, 1.0f);
  return s;
}

engine::GameObject* group(engine::GameObject* parent, const std::string& name, const Place& place) {
  return placed(parent, name, place);
}

}  // namespace ui
