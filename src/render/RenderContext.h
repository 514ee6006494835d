#pragma once

namespace engine {
class Camera;
}

namespace render {

// The renderer drawing now, as scene components see it during a draw: which camera is
// drawing, how many lights are shaded per pixel, whether faces are culled the other way
// round, and a way to draw one more camera at once (a mirror's reflection). The desktop
// renderer is one; the mirror's tests use a fake.
class RenderContext {
public:
  RenderContext() = default;
  virtual ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // The renderer in the middle of drawing a camera, or null between draws.
  static RenderContext* current();
  // The camera being drawn now, or null.
  engine::Camera* currentCamera() const { return camera_; }

  int pixelLightCount = 4;      // lights shaded per pixel; 0 shades every light per vertex
  bool invertCulling = false;   // front and back faces swapped (a mirrored view)

  // Draws the scene through `camera` into its target now, inside the current draw.
  virtual void render(engine::Camera& camera) = 0;

protected:
  // Marks `camera` as the one this renderer draws now; returns the camera it interrupts.
  engine::Camera* enter(engine::Camera* camera);
  // Goes back to the interrupted camera; with none, no draw is running any more.
  void leave(engine::Camera* interrupted);

private:
  engine::Camera* camera_ = nullptr;  // camera being drawn, null between draws
};

}  // namespace render
