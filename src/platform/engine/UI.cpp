/*
 * Turns widget layout into screen pixels and carries presses and value changes to their listeners.
 * A RectTransform finds its canvas up the hierarchy and uses that canvas's scale to compute a
 * rectangle, which Button tests when the finger lifts. Sliders and buttons then call their
 * listeners directly, and the static block at the end registers the widget types for access by
 * name.
 */
#include "platform/engine/UI.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"

namespace engine {

float Canvas::scaleFactor() const {
  const Screen& s = Engine::current().screen();
  // The smaller ratio makes the whole layout fit: 720x1280 units on a 1080x2400 screen give
  // min(1.5, 1.875) = 1.5.
  return std::min(float(s.width) / referenceResolution.x, float(s.height) / referenceResolution.y);
}

Canvas* RectTransform::canvas() const {
  // The search starts at the object itself, so the nearest canvas wins.
  for (GameObject* go = &gameObject(); go; go = go->parent())
    if (auto* c = go->getComponent<Canvas>()) return c;
  return nullptr;
}

ScreenRect RectTransform::screenRect() const {
  const Screen& s = Engine::current().screen();
  if (stretch) return ScreenRect{glm::vec2(0.0f), glm::vec2(float(s.width), float(s.height))};
  const Canvas* c = canvas();
  const float scale = c ? c->scaleFactor() : 1.0f;
  // The anchor is a fraction of the screen, while offset and size are scaled units: at 1080x1920
  // and scale 1.5, a centred 100-unit widget spans 465 to 615 across.
  const glm::vec2 centre = anchor * glm::vec2(float(s.width), float(s.height)) + position * scale;
  const glm::vec2 half = size * scale * 0.5f;
  return ScreenRect{centre - half, centre + half};
}

RectTransform* Widget::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

ScreenRect Widget::screenRect() const {
  const RectTransform* r = rectTransform();
  return r ? r->screenRect() : ScreenRect{};
}

float Slider::normalizedValue() const {
  return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::setValue(float v) {
  // NaN would pass through the clamp and never equal value_, so listeners would be called on every
  // set.
  if (std::isnan(v)) v = minValue;
  v = std::clamp(v, minValue, maxValue);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  // Stored before the listeners run, so one that sets the same value again stops at the equality
  // test above.
  value_ = v;
  for (std::size_t i = 0; i < onValueChanged.size(); ++i) onValueChanged[i](v);
}

bool Button::click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // Handlers may change the list (a handler that rewires the button); run a snapshot.
  const std::vector<Handler> handlers = onClick;
  for (const Handler& h : handlers)
    if (h.call) h.call();
  return true;
}

void Button::onPointerDown(const PointerEventData&) { pressed_ = interactable; }

void Button::onPointerUp(const PointerEventData& event) {
  const bool wasPressed = pressed_;
  // Cleared before click(), so handlers see the button as released.
  pressed_ = false;
  // A click needs the finger to lift over the button it pressed.
  const Widget* graphic = gameObject().getComponent<Widget>();
  // With no widget on the object there is no area to test, and a lift anywhere counts.
  const bool over = graphic ? graphic->screenRect().contains(event.position) : true;
  // click() checks interactable again, so a button disabled during the press does nothing.
  if (wasPressed && over) click();
}

static const bool registered =
    reflect::type<Text>("Text").printAs([](const Text& t) { return t.text; }).field("text", &Text::text).done() &&
    reflect::type<Slider>("Slider")
        .printAs([](const Slider& s) { return reflect::formatNumber(s.value()); })
        .property(
            "value", [](Slider& s) { return reflect::formatNumber(s.value()); },
            [](Slider& s, const reflect::Arg& a) {
              // Other kinds of argument are refused; numbers go through setValue, so they are
              // clamped and listeners hear of them.
              if (a.kind != reflect::Arg::Kind::Number) return false;
              s.setValue(float(a.number));
              return true;
            })
        .field("maxValue", &Slider::maxValue)
        .field("minValue", &Slider::minValue)
        .done() &&
    reflect::type<Image>("Image").field("fillAmount", &Image::fillAmount).field("sprite", &Image::sprite).done() &&
    reflect::type<RawImage>("RawImage").done() &&
    reflect::type<Button>("Button").field("interactable", &Button::interactable).done() &&
    reflect::type<Canvas>("Canvas").done();

}  // namespace engine
