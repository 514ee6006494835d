#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

// Small helpers for laying out a scene's widgets: every widget hangs from an anchor on the
// screen (0..1 each way) with a centre offset and a size in layout units (720 x 1280).
namespace ui {

struct Place {
  glm::vec2 anchor{0.5f, 0.5f};  // point of the screen
  glm::vec2 offset{0.0f};        // centre offset from it, layout units
  glm::vec2 size{100.0f, 100.0f};  // layout units
  bool stretch = false;            // fills the whole screen instead
};

// A place that fills the screen.
inline Place fullScreen() {
  Place p;
  p.size = {720.0f, 1280.0f};
  p.stretch = true;
  return p;
}

// A screen canvas drawn above canvases of lower order.
engine::GameObject* canvas(const std::string& name, int sortingOrder = 0, engine::GameObject* parent = nullptr);
// A rectangle of colour (a panel's backdrop); `blocks` makes it take presses meant for what lies below.
engine::Image* panel(engine::GameObject* parent, const std::string& name, const Place& place, const glm::vec4& colour,
                     bool blocks = true);
// A text widget.
engine::Text* text(engine::GameObject* parent, const std::string& name, const Place& place, const std::string& value,
                   int fontSize = 40, const glm::vec4& colour = glm::vec4(1.0f));
// A rounded button with a label; `handler` is the designed name of what it runs.
engine::Button* button(engine::GameObject* parent, const std::string& name, const Place& place,
                       const std::string& label, const std::string& handler, std::function<void()> call,
                       const glm::vec4& colour = glm::vec4(0.98f, 0.55f, 0.3f, 1.0f));
// A progress bar.
engine::Slider* slider(engine::GameObject* parent, const std::string& name, const Place& place, float maxValue);
// An object with a rectangle and nothing drawn (a group of widgets).
engine::GameObject* group(engine::GameObject* parent, const std::string& name, const Place& place = {});

}  // namespace ui
