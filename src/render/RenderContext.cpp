/*
 * Tracks which renderer and camera are in the middle of a draw; draws may nest, so each enter
 * needs a matching leave that is handed the camera enter returned.
 */
#include "render/RenderContext.h"

namespace render {
namespace {
RenderContext* g_drawing = nullptr;  // the renderer in the middle of a draw
}  // namespace

RenderContext::~RenderContext() {
  if (g_drawing == this) g_drawing = nullptr;
}

RenderContext* RenderContext::current() { return g_drawing; }

engine::Camera* RenderContext::enter(engine::Camera* camera) {
  engine::Camera* interrupted = g_drawing == this ? camera_ : nullptr;
  g_drawing = this;
  camera_ = camera;
  return interrupted;
}

void RenderContext::leave(engine::Camera* interrupted) {
  camera_ = interrupted;
  // Only the outermost leave, which has no interrupted camera, ends the draw.
  if (!interrupted && g_drawing == this) g_drawing = nullptr;
}

}  // namespace render
