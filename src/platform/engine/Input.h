#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Object.h"

namespace engine {

class Collider;
class Component;
class GameObject;
class Widget;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen.
struct Touch {
  int fingerId = 0;                   // stable while the finger stays down
  glm::vec2 position{0.0f};           // pixels, origin lower left
  glm::vec2 deltaPosition{0.0f};      // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;  // what happened this frame
};

// What a widget hears about the pointer.
struct PointerEventData {
  glm::vec2 position{0.0f};       // pixels, origin lower left
  glm::vec2 delta{0.0f};          // movement since the previous event
  glm::vec2 pressPosition{0.0f};  // where the press began
  int pointerId = 0;              // finger id, 0 for the mouse
};

// The pointer (the mouse, or the first finger), the touches and pointer events for
// colliders and widgets. Front ends feed events between frames; the frame applies them.
class Input {
public:
  // Event feed, applied in order at the start of the next frame.
  void pointerDown(const glm::vec2& position);
  void pointerMove(const glm::vec2& position);
  void pointerUp();
  // A second or later finger; the first finger goes through pointer*.
  void touch(int fingerId, TouchPhase phase, const glm::vec2& position);

  // Pointer state of this frame.
  glm::vec2 mousePosition() const { return position_; }
  bool getMouseButton(int button) const { return button == 0 && held_; }
  bool getMouseButtonDown(int button) const { return button == 0 && downThisFrame_; }
  bool getMouseButtonUp(int button) const { return button == 0 && upThisFrame_; }
  // "Mouse X" and "Mouse Y": pointer movement this frame, a tenth of a pixel a unit.
  float getAxis(std::string_view axis) const;
  int touchCount() const { return int(touches_.size()); }
  const Touch& getTouch(int index) const { return touches_.at(std::size_t(index)); }
  // The widget handler a finger pressed, if any.
  Component* pressedWidgetHandler() const { return uiPressed_.get(); }

  // What lies above every canvas and takes the presses there (a phone's ad views): `at` names
  // what covers a screen point, empty where nothing does; `press` hears a press there (a click
  // on the ad). Such a press, its moves and its release reach no widget, collider or touch.
  using CoverAt = std::function<std::string_view(const glm::vec2&)>;
  using CoverPress = std::function<void(const glm::vec2&)>;
  void setCover(CoverAt at, CoverPress press);
  // What covers the screen point `p`, empty when nothing does.
  std::string_view coverAt(const glm::vec2& p) const { return coverAt_ ? coverAt_(p) : std::string_view(); }

  // Applies the queued events: state, collider mouse events, widget pointer events.
  void processEvents();
  // The topmost widget that takes pointer hits at `p`, or null (also where a cover lies).
  Widget* widgetAt(const glm::vec2& p) const;
  // The widget handler a press at `p` would reach (the topmost widget there, walking up), or null.
  Component* widgetHandlerAt(const glm::vec2& p) const;

private:
  struct Event {
    enum class Kind { Down, Move, Up, Touch } kind = Kind::Move;
    glm::vec2 position{0.0f};
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
  };
  void applyDown(const glm::vec2& p);
  void applyMove(const glm::vec2& p);
  void applyUp();
  void applyTouch(int fingerId, TouchPhase phase, const glm::vec2& p);
  Touch* findTouch(int fingerId);
  Collider* colliderAt(const glm::vec2& p) const;

  std::vector<Event> queue_;          // fed since the last frame
  std::vector<Event> processing_;     // being applied this frame
  glm::vec2 position_{0.0f};          // pointer position
  glm::vec2 frameDelta_{0.0f};        // pointer movement this frame
  glm::vec2 lastEventPosition_{0.0f}; // for widget drag deltas
  glm::vec2 pressPosition_{0.0f};     // where the pointer went down
  bool held_ = false;                 // pointer pressed
  bool downThisFrame_ = false;        // pressed during this frame
  bool upThisFrame_ = false;          // released during this frame
  std::vector<Touch> touches_;        // fingers this frame
  Ref<Component> uiPressed_;          // widget handler taking this press
  Ref<Collider> mousePressed_;        // collider that heard mouse down
  CoverAt coverAt_{};                 // what lies over the canvases
  CoverPress coverPress_{};           // hears a press on it
  bool coverTaken_ = false;           // the pointer now down went to the cover
};

}  // namespace engine
