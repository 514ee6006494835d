#pragma once
#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {
class AudioSource;
class Button;
class Camera;
class Canvas;
class Component;
class Engine;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class VideoPlayer;
class Widget;
}  // namespace engine
namespace transition {
class ScreenTransition;
}

// What the front end draws and plays this frame, gathered in one walk of the scene in
// hierarchy order: only active objects and enabled components count. The lists keep their
// capacity from frame to frame.
class SceneLists {
public:
  // A widget in drawing order: canvases by sorting order, then the scene's order.
  struct WidgetItem {
    engine::Widget* widget = nullptr;   // what is drawn
    engine::Canvas* canvas = nullptr;   // the canvas it belongs to
    engine::Button* button = nullptr;   // the button on the same object, if any
    int order = 0;                      // the canvas's sorting order
    std::uint32_t sequence = 0;         // place in the scene's order
  };

  // Walks the engine's scene (not changed; the engine reads its screen only through a mutable call).
  void gather(engine::Engine& engine);

  std::vector<engine::Camera*> cameras;                    // enabled cameras by depth
  std::vector<engine::MeshRenderer*> renderers;            // enabled mesh renderers with a mesh
  std::vector<engine::ParticleSystem*> particles;          // enabled particle systems with live particles
  std::vector<engine::VideoPlayer*> videos;                // enabled video players with a target
  std::vector<engine::AudioSource*> audio;                 // enabled audio sources
  std::vector<transition::ScreenTransition*> transitions;  // running screen transitions
  std::vector<WidgetItem> widgets;                         // screen widgets in drawing order
  std::vector<WidgetItem> worldWidgets;                    // widgets of world-space canvases
  bool screenCovered = false;                              // an opaque widget hides the whole screen

private:
  // The kinds of component the front end cares about.
  enum Kind : std::uint16_t {
    kNone = 0,
    kCamera = 1,
    kRenderer = 2,
    kParticles = 4,
    kVideo = 8,
    kAudio = 16,
    kTransition = 32,
    kWidget = 64,
    kCanvas = 128,
    kButton = 256,
  };
  // True for a plain opaque image over the whole screen (a loading cover).
  static bool coversScreen(const engine::Widget& widget, int width, int height);
  // Looks at one object and its children.
  void visit(const engine::GameObject& object, engine::Canvas* canvas, int order, bool world);
  // The kind of a component, remembered by type.
  std::uint16_t kindOf(const engine::Component& component);

  std::unordered_map<std::type_index, std::uint16_t> kinds_;  // kind of each component type seen
  std::uint32_t sequence_ = 0;                               // widgets numbered so far this frame
  int width_ = 0;                                            // screen pixels across this frame
  int height_ = 0;                                           // screen pixels up this frame
};
