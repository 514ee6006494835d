/*
 * Walks the scene tree once per frame and files its live components into flat lists for drawing
 * and sound. gather empties the lists, takes the screen size and sends visit down from each root;
 * visit asks kindOf what a component is and stores it. The canvas, its order and its space travel
 * down as arguments, while the widget count and screen size are members that must be set before
 * the walk. The type table in kinds_ outlives the frame. The lists hold bare pointers into the
 * scene, so an object that dies before the next gather leaves them stale.
 */
#include "desktop/SceneLists.h"

#include <algorithm>
#include <typeinfo>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/UI.h"
#include "platform/engine/VideoPlayer.h"
#include "platform/packages/transitions/ScreenTransition.h"

void SceneLists::gather(engine::Engine& engine) {
  cameras.clear();
  renderers.clear();
  particles.clear();
  videos.clear();
  audio.clear();
  transitions.clear();
  widgets.clear();
  worldWidgets.clear();
  screenCovered = false;
  sequence_ = 0;
  width_ = engine.screen().width;
  height_ = engine.screen().height;
  for (const auto& root : engine.roots()) visit(*root, nullptr, 0, false);
  // Sorted in place: no buffer is taken per frame. Cameras keep the scene's order at equal
  // depth; widget sequences are unique, so the widget order is total.
  for (std::size_t i = 1; i < cameras.size(); ++i)
    for (std::size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j) std::swap(cameras[j], cameras[j - 1]);
  // World widgets are not sorted; they stay in the order of the walk.
  std::sort(widgets.begin(), widgets.end(), [](const WidgetItem& a, const WidgetItem& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
}

void SceneLists::visit(const engine::GameObject& object, engine::Canvas* canvas, int order, bool world) {
  // Returning here leaves out the children too, not just this object.
  if (!object.activeInHierarchy()) return;
  const auto& components = object.components();
  engine::Button* button = nullptr;
  // A first pass finds the canvas and button, because either may stand after a widget in the
  // component list and the second pass needs both.
  for (const auto& c : components) {
    const std::uint16_t kind = kindOf(*c);
    if (kind == kNone || !c->enabled()) continue;
    if (kind & kCanvas) {
      auto* cv = static_cast<engine::Canvas*>(c.get());
      // An inner canvas takes over for this object and its descendants; the arguments are copies,
      // so siblings keep the outer one.
      canvas = cv;
      order = cv->sortingOrder;
      world = cv->renderMode == engine::Canvas::RenderMode::WorldSpace;
    }
    if ((kind & kButton) && !button) button = static_cast<engine::Button*>(c.get());
  }
  for (const auto& c : components) {
    const std::uint16_t kind = kindOf(*c);
    if (kind == kNone || !c->enabled()) continue;
    engine::Component* p = c.get();
    if (kind & kCamera) cameras.push_back(static_cast<engine::Camera*>(p));
    if (kind & kRenderer) {
      auto* r = dynamic_cast<engine::MeshRenderer*>(p);
      if (r && r->mesh) renderers.push_back(r);
    }
    if (kind & kParticles) {
      auto* ps = static_cast<engine::ParticleSystem*>(p);
      if (ps->particleCount() > 0) particles.push_back(ps);
    }
    if (kind & kVideo) {
      auto* v = static_cast<engine::VideoPlayer*>(p);
      if (v->targetTexture) videos.push_back(v);
    }
    if (kind & kAudio) audio.push_back(static_cast<engine::AudioSource*>(p));
    if (kind & kTransition) transitions.push_back(static_cast<transition::ScreenTransition*>(p));
    if ((kind & kWidget) && canvas) {
      // Screen and world widgets share one count. Canvases of order 5 and then 1, with a widget
      // each, give sequences 0 and 1, and the sort puts the second widget first.
      const WidgetItem item{static_cast<engine::Widget*>(p), canvas, button, order, sequence_++};
      (world ? worldWidgets : widgets).push_back(item);
      if (!world && !screenCovered) screenCovered = coversScreen(*item.widget, width_, height_);
    }
  }
  for (int i = 0; i < object.childCount(); ++i) visit(*object.child(i), canvas, order, world);
}

bool SceneLists::coversScreen(const engine::Widget& widget, int width, int height) {
  if (typeid(widget) != typeid(engine::Image) || widget.color.a < 0.999f) return false;
  const auto& image = static_cast<const engine::Image&>(widget);
  // A sprite may have see-through pixels and a partial fill leaves a gap, so neither counts as a
  // cover.
  if (image.sprite || (image.fillMethod != engine::Image::FillMethod::None && image.fillAmount < 1.0f)) return false;
  const engine::ScreenRect r = widget.screenRect();
  return r.min.x <= 0.0f && r.min.y <= 0.0f && r.max.x >= float(width) && r.max.y >= float(height);
}

std::uint16_t SceneLists::kindOf(const engine::Component& component) {
  const std::type_index type(typeid(component));
  // The tests below run once per type; types of no interest are stored as kNone and leave here
  // too.
  if (const auto it = kinds_.find(type); it != kinds_.end()) return it->second;
  std::uint16_t kind = kNone;
  const engine::Component* c = &component;
  // Exact types only, so that a static cast of any component of this type is sound.
  if (typeid(*c) == typeid(engine::Camera)) kind |= kCamera;
  // Derived types pass this test, unlike the typeid ones, so visit uses a dynamic cast for
  // renderers.
  if (dynamic_cast<const engine::MeshRenderer*>(c)) kind |= kRenderer;
  if (typeid(*c) == typeid(engine::ParticleSystem)) kind |= kParticles;
  if (typeid(*c) == typeid(engine::VideoPlayer)) kind |= kVideo;
  if (typeid(*c) == typeid(engine::AudioSource)) kind |= kAudio;
  if (typeid(*c) == typeid(transition::ScreenTransition)) kind |= kTransition;
  if (dynamic_cast<const engine::Widget*>(c)) kind |= kWidget;
  if (typeid(*c) == typeid(engine::Canvas)) kind |= kCanvas;
  if (typeid(*c) == typeid(engine::Button)) kind |= kButton;
  kinds_.emplace(type, kind);
  return kind;
}
