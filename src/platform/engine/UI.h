#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace engine {

class Camera;
class RenderTexture;
class Texture;
struct Sprite;

// Screen rectangle in pixels, origin lower left.
struct ScreenRect {
  glm::vec2 min{0.0f};  // lower-left corner
  glm::vec2 max{0.0f};  // upper-right corner
  bool contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  glm::vec2 size() const { return max - min; }
};

// Root of a set of widgets: drawn over the screen, or placed in the world.
class Canvas : public Behaviour {
public:
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;  // where the widgets appear
  int sortingOrder = 0;                                    // higher canvases draw on top
  glm::vec2 referenceResolution{720.0f, 1280.0f};          // layout units the widgets use
  float worldUnitsPerPixel = 0.01f;                        // world canvases: size of one layout unit

  // Layout units to screen pixels: fits the reference resolution into the screen.
  float scaleFactor() const;
};

// Placement of a widget on its canvas: an anchor on the screen (0..1 each way), an offset
// from it in layout units to the widget's centre, and a size in layout units.
class RectTransform : public Component {
public:
  glm::vec2 anchor{0.5f, 0.5f};    // point of the canvas the widget hangs from
  glm::vec2 position{0.0f};        // centre offset from the anchor, layout units
  glm::vec2 size{100.0f, 100.0f};  // width and height, layout units
  bool stretch = false;            // covers the whole screen whatever its shape (covers, backdrops)

  Canvas* canvas() const;
  ScreenRect screenRect() const;
};

// Something drawn on a canvas that may take pointer hits.
class Widget : public Behaviour {
public:
  glm::vec4 color{1.0f};      // tint
  bool raycastTarget = true;  // takes pointer hits

  RectTransform* rectTransform() const;
  ScreenRect screenRect() const;
};

// A line or block of text.
class Text : public Widget {
public:
  enum class Alignment { Left, Center, Right };
  std::string text;                       // shown text
  int fontSize = 36;                      // layout units
  Alignment alignment = Alignment::Center; // horizontal placement
  bool bold = false;                      // heavier face
  Text() { raycastTarget = false; }
};

// A sprite, optionally filled only in part (gauges).
class Image : public Widget {
public:
  enum class FillMethod { None, Horizontal, Vertical, Radial };
  std::shared_ptr<Sprite> sprite;         // picture; null draws a plain colour block
  FillMethod fillMethod = FillMethod::None; // how fillAmount cuts the picture
  float fillAmount = 1.0f;                // 0..1 shown
  bool rounded = false;                   // drawn with rounded corners (buttons, panels)
};

// A texture shown as it is (a video frame, a preview).
class RawImage : public Widget {
public:
  std::shared_ptr<Texture> texture;              // source texture
  std::shared_ptr<RenderTexture> renderTexture;  // or a render target
};

// A bar with a value between two ends; the game uses it for progress.
class Slider : public Widget {
public:
  float minValue = 0.0f;      // left end
  float maxValue = 1.0f;      // right end
  bool wholeNumbers = false;  // values snap to integers
  bool interactable = true;   // the player may drag it
  std::vector<std::function<void(float)>> onValueChanged;  // told after each change

  float value() const { return value_; }
  float normalizedValue() const;
  // Sets the value, clamped to the ends, and tells the listeners when it changed.
  void setValue(float v);
  Slider() { raycastTarget = false; }

private:
  float value_ = 0.0f;  // current value
};

// A pressable control: a press and release over it runs its click handlers in order.
class Button : public Behaviour {
public:
  struct Handler {
    std::string name;            // designed handler name, e.g. "GameManager.SelectTrimmer"
    std::function<void()> call;  // what runs
  };
  bool interactable = true;      // presses are taken
  std::vector<Handler> onClick;  // run in order on a click

  void addListener(std::string name, std::function<void()> call) { onClick.push_back({std::move(name), std::move(call)}); }
  // Runs the click handlers as a finger's tap would; false when the button cannot be pressed.
  bool click();
  bool pressed() const { return pressed_; }

  bool wantsUiPointer() const override { return true; }
  void onPointerDown(const PointerEventData& event) override;
  void onPointerUp(const PointerEventData& event) override;
  void onDisable() override { pressed_ = false; }

private:
  bool pressed_ = false;  // a finger went down on it and has not lifted
};

}  // namespace engine
