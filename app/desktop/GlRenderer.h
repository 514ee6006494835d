#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <GL/glcorearb.h>
#include <glm/glm.hpp>

#include "desktop/GpuCache.h"
#include "desktop/PassTimes.h"
#include "desktop/ShaderProgram.h"
#include "desktop/StillBackdrop.h"
#include "render/RenderContext.h"

namespace engine {
class Camera;
class Material;
class MeshRenderer;
class RenderTexture;
}  // namespace engine
class SceneLists;

// OpenGL 3.3 drawing of the object model: every enabled camera by depth, onto the screen or
// into its render texture, with its matrices and culling mask; meshes lit by a key light and
// ambient, in batches of the same mesh and material; particles; the tutorial video's frames.
// Components hear onWillRenderObject for each camera that is about to draw them, and may ask
// for one more camera at once (the mirror's reflection).
class GlRenderer : public render::RenderContext {
public:
  // Where a mirror was on the screen, pixels from the top left.
  struct ScreenBox {
    std::string name;       // the mirror's object
    int left = 0, top = 0, right = 0, bottom = 0;  // edges, pixels
  };

  GlRenderer() = default;
  ~GlRenderer() override;

  // Builds the shaders and buffers on the current GL context; false, with `error`, on failure.
  bool init(std::string& error);
  // Draws the frame onto a screen of `width` x `height` pixels.
  void drawFrame(const SceneLists& scene, int width, int height);
  // Draws `camera` now, inside the frame being drawn.
  void render(engine::Camera& camera) override;

  // The GL copies of the scene's meshes and pictures, shared with the widget painter.
  GpuCache& cache() { return cache_; }
  // Times the reflections on the GPU (benchmarks).
  void setMeasuring(bool on) { measuring_ = on; }
  // Draws the screen's camera at `scale` of the screen's pixels each way (0.5 to 1), stretched
  // to the screen; the widgets drawn after it keep the full size.
  void setRenderScale(float scale) { renderScale_ = scale; }
  // Starts the screen's 3D picture from a kept picture of the static meshes while they and
  // the camera stand still (on by default, where the GL can copy pictures).
  void setKeepBackdrop(bool on) { keepBackdrop_ = on; }
  // True when the last frame's 3D picture started from the kept backdrop.
  bool backdropReused() const { return backdropReused_; }
  // Books the passes of the frames to `times` (benchmarks); null books nothing.
  void setPassTimes(PassTimes* times) { passTimes_ = times; }
  // Seconds the GPU spent drawing reflections in the frame before the last one drawn.
  double mirrorSeconds() const { return mirrorSeconds_; }
  // The mirrors the last frame showed on the screen (the screenshot checks look there).
  std::span<const ScreenBox> mirrorsOnScreen() const { return {mirrorsOnScreen_.data(), mirrorsShown_}; }

private:
  // One mesh renderer's material slot to draw.
  struct DrawItem {
    engine::MeshRenderer* renderer = nullptr;       // what is drawn
    const engine::Material* material = nullptr;     // the slot's material
    const GpuCache::GpuMesh* mesh = nullptr;        // its GL mesh
    float distance = 0.0f;                          // from the camera, for blending order
    bool blended = false;                           // drawn see-through, after the solid ones
    bool around = false;                            // the camera stands inside its box: solid, it goes last
    bool still = false;                             // a static solid surface: the kept backdrop may hold it
  };
  // Solid items of one material and mesh, drawn in one call; or one see-through item.
  struct Batch {
    std::size_t begin = 0;     // first item
    std::size_t end = 0;       // past the last item
    float distance = 0.0f;     // nearest item's distance from the camera
  };
  // The items and batches of one camera's draw.
  struct Pass {
    std::vector<DrawItem> items;   // what the camera sees
    std::vector<Batch> batches;    // in drawing order
  };
  // How a surface is shaded; one shader program each.
  enum Shading { kLit = 0, kUnlit = 1, kMirror = 2 };
  // A material's settings as the shader takes them.
  struct Surface {
    Shading shading = kLit;        // which program draws it
    glm::vec4 color{1.0f};         // "_Color"
    GLuint texture = 0;            // "_MainTex"
    GLuint reflection = 0;         // "_ReflectionTex"
    float gloss = 0.0f;            // "_Glossiness"
    float metal = 0.0f;            // "_Metallic"
    float dissolve = 0.0f;         // "_DissolveAmount"
    glm::vec4 dissolveEdge{1.0f, 0.55f, 0.15f, 1.0f};  // "_EdgeColor"
  };
  // One variant of the mesh shader and where its uniforms live.
  struct SceneProgram {
    ShaderProgram program;       // the linked variant
    bool built = false;          // tried to build it
    bool ok = false;             // it built
    std::uint64_t passSerial = 0;  // pass whose camera settings it holds
    GLint viewProjection = -1, cameraPosition = -1, lightDirection = -1, skyColor = -1,
          groundColor = -1, keyDiffuse = -1, keySpecular = -1, shininess = -1, metal = -1, color = -1, mainTex = -1, dissolve = -1,
          dissolveEdge = -1, hasReflection = -1, reflectionTex = -1, viewportOrigin = -1, viewportSize = -1;
  };
  static constexpr int kVariants = 24;  // shading x per-pixel x dissolve x textured

  static constexpr int kMaxNesting = 4;  // cameras drawn inside other cameras' draws, at most
  static constexpr int kTimers = 16;     // reflection timings kept per frame

  // Part of the picture, in normalised device coordinates (-1..1 each way).
  struct Area {
    glm::vec2 min{-1.0f};  // lower left
    glm::vec2 max{1.0f};   // upper right
  };

  // Copies the screen's camera's picture over the screen, stretched when it is smaller.
  void showScenePicture();
  // Covers the bound target with `picture` through one rectangle: a video frame, or the 3D
  // picture over the window.
  void drawPicture(GLuint picture);
  // Culls, tells the components, clears and draws the `area` of one camera's picture.
  void drawCamera(engine::Camera& camera, const Area& area);
  // Where a renderer's mesh lies in the picture of `viewProjection`; all of it when unsure.
  static Area areaOf(const GpuCache::GpuMesh& mesh, const glm::mat4& world, const glm::mat4& viewProjection);
  // Reads the reflection timings of the frame before.
  void collectTimers();
  // The camera's picture size and framebuffer; false when its target cannot be made.
  bool bindTarget(const engine::Camera& camera, int& width, int& height);
  // A print of how the screen's camera draws its picture: its view, its clear and sky, the
  // lighting; the kept backdrop holds while it stays the same.
  std::uint64_t viewPrint(const engine::Camera& camera, const glm::mat4& viewProjection) const;
  // A print of everything a mesh's draw item is drawn from.
  static std::uint64_t itemPrint(const DrawItem& item);
  // Copies the colour and depth of one picture into another of the same size; false, with the
  // kept backdrop turned off, when the GL refuses.
  bool copyPicture(const GpuCache::GpuTarget& from, const GpuCache::GpuTarget& to);
  // Clears to the camera's sky or background colour.
  void clearTarget(const engine::Camera& camera);
  // Draws the sorted items of one camera.
  void drawItems(Pass& pass, const glm::mat4& viewProjection, const glm::vec3& eye, int width, int height);
  // Books the work since the last lap to `pass`, for the screen's camera only.
  void lap(PassTimes::Pass pass);
  // Which mesh shader variant draws a surface.
  static int variantOf(const Surface& surface, bool perPixel);
  // A mesh shader variant, built on first use; null when it does not build.
  SceneProgram* programFor(int variant);
  // Draws the live particles the camera sees.
  void drawParticles(const engine::Camera& camera, const glm::mat4& view, const glm::mat4& projection);
  // Draws a fresh frame of each playing tutorial video into its target.
  void drawVideos();
  // The shader's view of a material.
  Surface surfaceOf(const engine::Material& material);
  // Points the instance attributes of the bound layout at `byteOffset` in the instance buffer.
  static void pointInstances(GLuint buffer, std::size_t byteOffset);

  SceneProgram sceneShaders_[kVariants];            // mesh shader variants
  std::uint64_t passSerial_ = 0;                    // camera draws so far
  ShaderProgram particleShader_;                    // particles
  ShaderProgram skyShader_;                         // camera skies
  ShaderProgram videoShader_;                       // tutorial video frames
  GLuint instanceBuffer_ = 0;                       // model and normal matrices of the drawn instances
  std::size_t instanceCapacity_ = 0;                // bytes the instance buffer holds
  GLuint particleBuffer_ = 0;                       // centres, sizes and colours of particles
  GLuint particleLayout_ = 0;                       // particle vertex layout
  std::size_t particleCapacity_ = 0;                // bytes the particle buffer holds
  GLuint emptyLayout_ = 0;                          // layout for full-screen triangles
  GpuCache cache_;                                  // GL copies of meshes and pictures
  const SceneLists* scene_ = nullptr;               // the frame's lists while drawing
  int screenWidth_ = 0;                             // screen pixels across
  int screenHeight_ = 0;                            // screen pixels up
  int nesting_ = 0;                                 // cameras being drawn right now
  std::vector<Pass> passes_ = std::vector<Pass>(kMaxNesting);  // one per nesting level
  std::vector<float> instanceData_;                 // instance matrices being uploaded
  std::vector<float> particleData_;                 // particles being uploaded
  bool measuring_ = false;                          // time the reflections
  Area mirrorArea_;                                 // where the mirror being culled now lies on its camera's picture
  bool cullingMirror_ = false;                      // a mirror's components are hearing of the draw now
  GLuint timers_[kTimers] = {};                     // GPU timings of reflections
  int timersUsed_ = 0;                              // timings started this frame
  std::vector<ScreenBox> mirrorsOnScreen_ = std::vector<ScreenBox>(8);  // mirrors on the screen, first mirrorsShown_ this frame's
  std::size_t mirrorsShown_ = 0;                    // mirrors drawn on the screen this frame
  double mirrorSeconds_ = 0.0;                      // reflection time of the frame
  PassTimes* passTimes_ = nullptr;                  // where the passes are booked, when timed
  float renderScale_ = 1.0f;                        // share of the screen's pixels the screen's camera draws, each way
  std::shared_ptr<engine::RenderTexture> scenePicture_;  // the screen's camera's picture, at the render scale
  bool pictureFailed_ = false;                      // its target could not be made (said once)
  GpuCache::GpuTarget* sceneTarget_ = nullptr;      // its GL target while the screen's camera draws into it
  bool keepBackdrop_ = true;                        // keep the static meshes' picture while they stand still
  bool canCopy_ = false;                            // the GL copies pictures (4.3, or its copy extension)
  bool copyChecked_ = false;                        // a copy was tried and its error read
  bool backdropReused_ = false;                     // the last frame's 3D picture started from it
  StillBackdrop backdrop_;                          // which meshes the kept picture holds
  std::shared_ptr<engine::RenderTexture> backdropPicture_;  // the kept picture, the 3D picture's size
  Pass rest_;                                       // what is drawn over the kept picture
};
