#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

struct ImFont;
struct ImDrawData;
struct ImDrawList;
class GpuCache;
class SceneLists;
namespace engine {
class Camera;
class Canvas;
class Image;
class Slider;
class Text;
class Widget;
}  // namespace engine

// Draws the object model's widgets through Dear ImGui, styled as a phone game: every text,
// image, raw image and slider at its screen rectangle in the scene's order, buttons large and
// rounded with a pressed look, texts in a clear face scaled to the window with a soft shadow;
// world-space canvases (the tool's gauge) where their camera sees them; screen transitions
// as full-screen fades on top. Presses are the engine's business: this only draws.
class WidgetPainter {
public:
  WidgetPainter() = default;
  ~WidgetPainter();
  WidgetPainter(const WidgetPainter&) = delete;
  WidgetPainter& operator=(const WidgetPainter&) = delete;

  // Makes the ImGui context, its GL backend and the fonts; false, with `error`, on failure.
  bool init(std::string& error);
  // Draws this frame's widgets on a screen of `width` x `height` pixels; `pointer` is the
  // mouse in screen pixels (origin lower left), for the hover look.
  // `onTop` draws last, over everything (the ads).
  void draw(const SceneLists& scene, GpuCache& cache, int width, int height, const glm::vec2& pointer, float seconds,
            const std::function<void(ImDrawList&)>& onTop = {});
  // The first half of draw: lays this frame's widgets out into draw lists, drawing nothing yet.
  void prepare(const SceneLists& scene, GpuCache& cache, int width, int height, const glm::vec2& pointer,
               float seconds, const std::function<void(ImDrawList&)>& onTop = {});
  // The lists prepare laid out, until they are submitted; null when there are none.
  const ImDrawData* drawData() const;
  // The second half of draw: draws the prepared lists.
  void submit(GpuCache& cache);
  // The face for text of `pixels` height.
  ImFont* fontFor(float pixels, bool bold) const;

private:
  // A screen point (origin lower left) in ImGui's top-down pixels.
  glm::vec2 toImGui(const glm::vec2& p) const { return {p.x, float(height_) - p.y}; }
  // A text centred on its box, broken into lines that fit, `pixelsPerUnit` pixels a layout unit.
  void drawText(ImDrawList& list, const engine::Text& text, const glm::vec2& min, const glm::vec2& max, float pixelsPerUnit);
  // A picture or a block of colour, filled in part for gauges; a button's as a raised key.
  void drawImage(ImDrawList& list, GpuCache& cache, const engine::Image& image, glm::vec2 min, glm::vec2 max,
                 bool isButton, bool pressed, bool hovered, bool interactable);
  // A picture turned by `turn` radians about its middle.
  void drawTurnedImage(ImDrawList& list, GpuCache& cache, const engine::Image& image, const glm::vec2& min,
                       const glm::vec2& max, float turn);
  // A bar filled to the slider's value.
  void drawSlider(ImDrawList& list, const engine::Slider& slider, const glm::vec2& min, const glm::vec2& max);
  // Draws one widget of `canvas` in the rectangle from `min` to `max`, ImGui pixels.
  void drawWidget(ImDrawList& list, GpuCache& cache, const engine::Widget& widget, const engine::Canvas& canvas,
                  glm::vec2 min, glm::vec2 max, float pixelsPerUnit, bool isButton, bool pressed, bool hovered,
                  bool interactable);
  bool ready_ = false;          // ImGui context and backend made
  bool prepared_ = false;       // this frame's lists are laid out and not yet submitted
  int width_ = 0;               // screen width this frame, pixels
  int height_ = 0;              // screen height this frame, pixels
  ImFont* regularSmall_ = nullptr;  // body face for small sizes
  ImFont* regularLarge_ = nullptr;  // body face for large sizes
  ImFont* boldSmall_ = nullptr;     // bold face for small sizes
  ImFont* boldLarge_ = nullptr;     // bold face for large sizes
  float smallPixels_ = 32.0f;       // rasterised size of the small faces
  float largePixels_ = 72.0f;       // rasterised size of the large faces
};
