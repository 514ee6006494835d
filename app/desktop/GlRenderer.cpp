/*
 * Draws one frame of the scene with instanced GL calls. drawFrame refreshes the video pictures,
 * then runs drawCamera for the cameras that draw into textures and for the last one aimed at the
 * screen. While drawCamera culls, a visible object's hook may call render for a camera of its own,
 * such as a mirror's, so drawing nests: each depth has its own item list, and the mirror state is
 * saved and put back around the hooks. The screen camera draws into an offscreen picture, which
 * may start from a kept copy of the still meshes and is stretched over the window at the end. init
 * must have succeeded before the first frame.
 */
#include "desktop/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "desktop/Fingerprint.h"
#include "desktop/SceneLists.h"
#include "desktop/ShaderSources.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Texture.h"
#include "platform/engine/VideoPlayer.h"
#include "render/Skybox.h"

namespace {

// Makes a stride of 100 bytes. drawItems writes the floats in this order and pointInstances reads
// them back by byte offset, so the three must agree.
constexpr int kInstanceFloats = 25;  // model matrix 16, normal matrix 9
// Makes a stride of 32 bytes, written by drawParticles and described to the GL in init.
constexpr int kParticleFloats = 8;   // centre and size 4, colour 4
// The salon's light: a warm key from above the camera's left shoulder, and a soft ambient
// from the ceiling and the floor, so that walls turned from the key still read.
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(-0.35f, 0.8f, -0.55f));  // toward the light
// Scaled by each material's metal and gloss in drawItems, unlike the light's direction and the two
// ambient colours, which programFor loads once when a variant is built.
const glm::vec3 kLightColor{0.62f, 0.58f, 0.5f};
const glm::vec3 kSkyColor{0.6f, 0.6f, 0.64f};
const glm::vec3 kGroundColor{0.42f, 0.38f, 0.36f};

// The six planes of a view volume, facing in, from its combined matrix.
void frustumPlanes(const glm::mat4& m, glm::vec4 planes[6]) {
  // glm indexes a matrix by column first, so these gather its rows. A point is inside when -w <= x
  // <= w in clip space; the left half of that, x + w >= 0, is the plane r3 + r0, and the other
  // five follow the same way.
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes[0] = r3 + r0;
  planes[1] = r3 - r0;
  planes[2] = r3 + r1;
  planes[3] = r3 - r1;
  planes[4] = r3 + r2;
  planes[5] = r3 - r2;
  // Dividing by the length of the normal turns the plane's result into a distance in world units,
  // which sphereVisible compares with a radius. A normal of almost no length is left as it is
  // rather than divided by zero.
  for (int i = 0; i < 6; ++i) {
    const float len = glm::length(glm::vec3(planes[i]));
    if (len > 1e-12f) planes[i] /= len;
  }
}

// True when a sphere reaches inside the view volume.
bool sphereVisible(const glm::vec4 planes[6], const glm::vec3& centre, float radius) {
  // Rejects a sphere only when it lies wholly behind one plane. One just outside a corner of the
  // view can still pass, which costs a needless draw but loses no visible mesh.
  for (int i = 0; i < 6; ++i)
    if (glm::dot(glm::vec3(planes[i]), centre) + planes[i].w < -radius) return false;
  return true;
}

// Longest axis scale of a model matrix.
float largestScale(const glm::mat4& m) {
  // Compares squared lengths and takes one root at the end. A scale of (1, 3, 2) gives 3, so a
  // mesh sphere of radius 0.5 is culled with radius 1.5.
  return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// True for materials drawn see-through.
bool isBlended(const engine::Material& material) {
  // Either the alpha or the shader's name is enough, and the name match minds the case. An alpha
  // of 0.995 still counts as solid.
  return material.color().a < 0.99f || material.shader.find("Transparent") != std::string::npos ||
         material.shader.find("Fade") != std::string::npos;
}

// Fills a GL buffer, growing it when `data` does not fit; counts the bytes.
void uploadStream(GLuint buffer, std::size_t& capacity, const std::vector<float>& data, RenderCounts& counts) {
  const std::size_t bytes = data.size() * sizeof(float);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // Growing to at least twice the old size keeps a slowly rising count from reallocating each
  // time: 100 bytes with 120 needed become 200. The old contents are lost, which does no harm as
  // the data is written whole just below. The buffer keeps its name, so vertex arrays that point
  // at it stay valid.
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data.data());
  counts.uploadBytes += bytes;
}

}  // namespace

// A zero name marks something that was not created, so this also works after an init that failed
// halfway. The GL context must still be current.
GlRenderer::~GlRenderer() {
  if (timers_[0]) glDeleteQueries(kTimers, timers_);
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (particleBuffer_) glDeleteBuffers(1, &particleBuffer_);
  if (particleLayout_) glDeleteVertexArrays(1, &particleLayout_);
  if (emptyLayout_) glDeleteVertexArrays(1, &emptyLayout_);
}

// Needs a current GL context. On failure it returns before any buffer is made, with `error` set.
bool GlRenderer::init(std::string& error) {
  if (!particleShader_.build("particles", shaders::kParticleVertex, shaders::kParticleFragment, error) ||
      !skyShader_.build("sky", shaders::kFullScreenVertex, shaders::kSkyFragment, error) ||
      !videoShader_.build("video", shaders::kFullScreenVertex, shaders::kVideoFragment, error))
    return false;
  // The plain lit surface must build; the other variants are built when first needed.
  Surface lit;
  // Both ways of lighting are tried, because pixelLightCount picks between them at draw time.
  // programFor writes the compiler's own message to the log, so the text returned here stays
  // general.
  if (!programFor(variantOf(lit, true)) || !programFor(variantOf(lit, false))) {
    error = "the lit mesh shader does not build";
    return false;
  }

  // The 1 x 1 size is a placeholder: drawFrame and drawCamera set the real sizes before they ask
  // the cache for the GL targets.
  scenePicture_ = std::make_shared<engine::RenderTexture>(1, 1, 24);
  backdropPicture_ = std::make_shared<engine::RenderTexture>(1, 1, 24);
  // Copying pictures whole (for the kept backdrop) came with GL 4.3, and before as an extension.
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Says that the copy call exists, not that it works on these pictures; copyPicture finds that
  // out with its first copy and may clear the flag. When the version is enough, the extension loop
  // below does not run.
  canCopy_ = major > 4 || (major == 4 && minor >= 3);
  GLint extensions = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
  for (GLint i = 0; i < extensions && !canCopy_; ++i) {
    const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
    canCopy_ = name && std::strcmp(name, "GL_ARB_copy_image") == 0;
  }
  glGenBuffers(1, &instanceBuffer_);
  // Room for 64 instances, 6400 bytes; uploadStream enlarges it when a pass needs more.
  instanceCapacity_ = 64 * kInstanceFloats * sizeof(float);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  // Gives the cache the means to attach the instance attributes to a vertex array, starting at
  // byte 0. drawItems points them again at each batch's own offset before it draws.
  cache_.setInstanceLayout([](GLuint buffer) { pointInstances(buffer, 0); }, instanceBuffer_);

  glGenBuffers(1, &particleBuffer_);
  glGenVertexArrays(1, &particleLayout_);
  glBindVertexArray(particleLayout_);
  particleCapacity_ = 256 * kParticleFloats * sizeof(float);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleCapacity_), nullptr, GL_STREAM_DRAW);
  // With a divisor of 1 both attributes step once per instance, so the four vertices of a
  // particle's strip share one centre, size and colour.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float), reinterpret_cast<void*>(0));
  glVertexAttribDivisor(0, 1);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float),
                        reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(1, 1);
  // The full-screen strips read no vertex attributes, yet a core profile GL refuses to draw
  // without a vertex array bound.
  glGenVertexArrays(1, &emptyLayout_);
  glBindVertexArray(0);

  instanceData_.reserve(1024 * kInstanceFloats);
  particleData_.reserve(1024 * kParticleFloats);
  // Each nesting depth fills a list of its own, and rest_ takes what is drawn over the kept
  // picture. The room made here spares the early frames from growing them.
  for (Pass* pass : {&passes_[0], &passes_[1], &passes_[2], &passes_[3], &rest_}) {
    pass->items.reserve(1024);
    pass->batches.reserve(256);
  }
  return true;
}

// Records the instance attributes in the vertex array bound at the time, so the mesh's own must be
// bound first. `byteOffset` selects the first instance, as the draw call used has no argument for
// it: a batch starting at item 3 passes 300. A matrix takes one attribute slot per column, so the
// model matrix fills slots 4 to 7.
void GlRenderer::pointInstances(GLuint buffer, std::size_t byteOffset) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = kInstanceFloats * sizeof(float);
  for (int c = 0; c < 4; ++c) {
    const GLuint at = GLuint(4 + c);
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(byteOffset + std::size_t(c) * 16));
    glVertexAttribDivisor(at, 1);
  }
  // The three columns of the normal matrix, in slots 8 to 10, follow the model matrix at bytes 64,
  // 76 and 88 and end at 100, the stride.
  for (int c = 0; c < 3; ++c) {
    const GLuint at = GLuint(8 + c);
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(byteOffset + 64 + std::size_t(c) * 12));
    glVertexAttribDivisor(at, 1);
  }
}

// scene_ is set for the length of this call alone; render relies on that to ignore calls made
// outside a frame.
void GlRenderer::drawFrame(const SceneLists& scene, int width, int height) {
  scene_ = &scene;
  screenWidth_ = width;
  screenHeight_ = height;
  // Reads the previous frame's queries, so it must come before render starts new ones under the
  // same names.
  collectTimers();
  mirrorsShown_ = 0;
  // Cleared for all before the first camera culls, so that afterwards the flag means that some
  // camera of this frame saw the mesh.
  for (engine::MeshRenderer* r : scene.renderers) r->isVisible = false;

  glEnable(GL_DEPTH_TEST);
  // Equal depths pass, so that a mesh with several materials can have its later coats drawn over
  // the first, which lie at exactly the same depth.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Comes before the cameras, so that surfaces showing a video get this frame's picture.
  drawVideos();
  if (passTimes_) passTimes_->lap(PassTimes::kLayout);
  // Every camera clears the whole screen, so only the last one drawn there is seen; under a
  // cover that hides the whole screen (a loading screen) none is. Without any, the screen is
  // cleared to black.
  const engine::Camera* seen = nullptr;
  if (!scene.screenCovered)
    for (const engine::Camera* camera : scene.cameras)
      if (!camera->targetTexture) seen = camera;
  // The screen's camera draws into a picture of its own, with its own depth buffer, copied
  // (below full size, stretched) over the screen afterwards.
  sceneTarget_ = nullptr;
  backdropReused_ = false;
  if (seen) {
    // Rounded, and at least one pixel: 1280 x 720 at a scale of 0.5 gives 640 x 360. The cache is
    // asked for the target after both sizes are set.
    scenePicture_->width = std::max(1, int(std::lround(float(width) * renderScale_)));
    scenePicture_->height = std::max(1, int(std::lround(float(height) * renderScale_)));
    sceneTarget_ = cache_.target(scenePicture_, true);
    // Without it the camera draws straight into the window, which has no depth buffer.
    if (!sceneTarget_ && !pictureFailed_) {
      // Remembers that the failure was logged, so that the message does not come back every frame.
      pictureFailed_ = true;
      engine::Log::error("Renderer: no GL target for the 3D picture; drawing it straight to the window, without depth");
    }
  }
  bool screenDrawn = false;
  for (engine::Camera* camera : scene.cameras) {
    // Cameras with a target texture are all drawn, in the order of the list; of those aimed at the
    // screen, only the one picked above.
    if (!camera->targetTexture && camera != seen) continue;
    screenDrawn = screenDrawn || !camera->targetTexture;
    drawCamera(*camera, Area{});
  }
  if (sceneTarget_) {
    showScenePicture();
    if (passTimes_) passTimes_->lap(PassTimes::kStretch);
  }
  sceneTarget_ = nullptr;
  // No camera drew to the screen, either because there is none or because a cover hides it all;
  // without this clear the window would keep old contents.
  if (!screenDrawn) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // drawCamera may leave clockwise winding behind. The strips that drawVideos draws at the start
  // of the next frame need this one to escape face culling.
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  cache_.sweep();
  scene_ = nullptr;
}

// Reached from the onWillRenderObject hooks, while another camera is still culling. The depth
// limit ends the recursion of two mirrors that see each other.
void GlRenderer::render(engine::Camera& camera) {
  if (!scene_ || nesting_ >= kMaxNesting) return;
  // A mirror shows its picture where the glass is on the screen: nothing else of it is seen.
  const Area area = cullingMirror_ ? mirrorArea_ : Area{};
  // A frame has kTimers queries to spend; reflections beyond that are drawn without being timed.
  const bool timed = measuring_ && timersUsed_ < kTimers;
  // A nesting of 1 means that the outermost camera is culling. The time up to here is booked as
  // culling and the nested drawing that follows as mirror, so the two do not mix.
  if (nesting_ == 1 && passTimes_) passTimes_->lap(PassTimes::kCulling);
  if (timed) glBeginQuery(GL_TIME_ELAPSED, timers_[timersUsed_]);
  drawCamera(camera, area);
  if (timed) {
    glEndQuery(GL_TIME_ELAPSED);
    ++timersUsed_;
  }
  if (nesting_ == 1 && passTimes_) passTimes_->lap(PassTimes::kMirror);
}

// Adds up the queries issued during the frame before, so mirrorSeconds_ runs one frame behind.
// Asking for a result waits until the GL has it, which a frame later should seldom take long. The
// queries are created on the first call.
void GlRenderer::collectTimers() {
  if (!timers_[0]) glGenQueries(kTimers, timers_);
  mirrorSeconds_ = 0.0;
  for (int i = 0; i < timersUsed_; ++i) {
    GLuint64 nanoseconds = 0;
    glGetQueryObjectui64v(timers_[i], GL_QUERY_RESULT, &nanoseconds);
    // The software renderer's very first timing is a bare timestamp: leave out anything longer than a second.
    if (nanoseconds < 1000000000ull) mirrorSeconds_ += double(nanoseconds) * 1e-9;
  }
  timersUsed_ = 0;
}

GlRenderer::Area GlRenderer::areaOf(const GpuCache::GpuMesh& mesh, const glm::mat4& world,
                                    const glm::mat4& viewProjection) {
  // Starts inside out, with min at 1 and max at -1, so that each corner can only widen it.
  Area area{glm::vec2(1.0f), glm::vec2(-1.0f)};
  const glm::mat4 toClip = viewProjection * world;
  // The three bits of `corner` choose between the box's low and high side on each axis: corner 5,
  // binary 101, is high x, low y, high z.
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 at((corner & 1) ? mesh.boxMax.x : mesh.boxMin.x, (corner & 2) ? mesh.boxMax.y : mesh.boxMin.y,
                       (corner & 4) ? mesh.boxMax.z : mesh.boxMin.z);
    const glm::vec4 clip = toClip * glm::vec4(at, 1.0f);
    // A corner level with the eye or behind it has no usable place on the screen. The default
    // area, the whole view, is returned instead, which draws too much rather than too little.
    if (clip.w <= 1e-4f) return Area{};
    area.min = glm::min(area.min, glm::vec2(clip) / clip.w);
    area.max = glm::max(area.max, glm::vec2(clip) / clip.w);
  }
  // A box wholly off one side collapses to zero width or height here, for example min.x and max.x
  // both 1, and drawCamera turns such an area away.
  area.min = glm::clamp(area.min, glm::vec2(-1.0f), glm::vec2(1.0f));
  area.max = glm::clamp(area.max, glm::vec2(-1.0f), glm::vec2(1.0f));
  return area;
}

// Culls, splits off what the kept picture already holds, then draws solid meshes, see-through
// meshes and particles, in that order. `area` is the part of the view that matters, from -1 to 1
// each way. An empty one returns before the target is touched, so the target keeps its last
// picture.
void GlRenderer::drawCamera(engine::Camera& camera, const Area& area) {
  if (area.max.x <= area.min.x || area.max.y <= area.min.y) return;
  if (nesting_ >= kMaxNesting) return;
  // Pairs with leave at the end, which is handed this result. No return may be added between the
  // two, or nesting_ would stay too high as well.
  engine::Camera* interrupted = enter(&camera);
  // Taken before nesting_ goes up: the outermost camera uses passes_[0] and a mirror inside it
  // passes_[1], so nested culling cannot overwrite the items collected here.
  Pass& pass = passes_[std::size_t(nesting_)];
  std::vector<DrawItem>& items = pass.items;
  ++nesting_;
  items.clear();

  const glm::mat4 view = camera.worldToCameraMatrix();
  const glm::mat4 projection = camera.projectionMatrix();
  const glm::mat4 viewProjection = projection * view;
  // The last column of the inverted view matrix is the camera's position in the world.
  const glm::vec3 eye = glm::vec3(glm::inverse(view)[3]);
  glm::vec4 planes[6];
  frustumPlanes(viewProjection, planes);
  // Only what can show in the area counts: its edges close in the sides of the view.
  const glm::vec4 r0(viewProjection[0][0], viewProjection[1][0], viewProjection[2][0], viewProjection[3][0]);
  const glm::vec4 r1(viewProjection[0][1], viewProjection[1][1], viewProjection[2][1], viewProjection[3][1]);
  const glm::vec4 r3(viewProjection[0][3], viewProjection[1][3], viewProjection[2][3], viewProjection[3][3]);
  // The condition x / w >= min.x becomes r0 - min.x * r3 >= 0. With min.x at -1 this is r3 + r0,
  // the usual left plane, so a full area changes nothing. The near and far planes stay as
  // frustumPlanes made them, and these four need normalising again.
  planes[0] = r0 - area.min.x * r3;
  planes[1] = area.max.x * r3 - r0;
  planes[2] = r1 - area.min.y * r3;
  planes[3] = area.max.y * r3 - r1;
  for (int i = 0; i < 4; ++i) {
    const float len = glm::length(glm::vec3(planes[i]));
    if (len > 1e-12f) planes[i] /= len;
  }

  // The screen's 3D picture may start from the kept picture of the static meshes.
  const bool screenPicture = !camera.targetTexture && sceneTarget_;
  // nesting_ was raised above, so 1 stands for the outermost camera. That also means rest_ and
  // backdrop_ need just one copy each, unlike the item lists.
  const bool mayKeep = screenPicture && keepBackdrop_ && canCopy_ && nesting_ == 1;

  // Culling: what this camera sees hears that it is about to be drawn, and may draw
  // cameras of its own (the mirror) before this one starts.
  for (engine::MeshRenderer* r : scene_->renderers) {
    engine::GameObject& go = r->gameObject();
    // Whatever fails here or at the sphere test gets no onWillRenderObject call either, so an
    // unseen mirror does not draw its reflection.
    if (!((camera.cullingMask >> go.layer()) & 1u) || !r->enabled() || !go.activeInHierarchy()) continue;
    const GpuCache::GpuMesh* mesh = cache_.mesh(r->mesh);
    if (!mesh) continue;
    const glm::mat4& world = go.transform().localToWorldMatrix();
    const glm::vec3 centre = glm::vec3(world * glm::vec4(mesh->centre, 1.0f));
    const float radius = mesh->radius * largestScale(world);
    if (!sphereVisible(planes, centre, radius)) continue;
    r->isVisible = true;
    // Meshes sort by their far side; one the eye stands inside (the room) hides nothing in
    // front of it and goes after all the others.
    const float distance = glm::length(centre - eye) + radius;
    bool around = false;
    // The cheap sphere test comes first. Only if the eye is inside the sphere is it taken into the
    // mesh's own space and compared with the box, which fits more tightly.
    if (glm::length(centre - eye) <= radius) {
      const glm::vec3 local = go.transform().inverseTransformPoint(eye);
      around = glm::all(glm::greaterThanEqual(local, mesh->boxMin)) && glm::all(glm::lessThanEqual(local, mesh->boxMax));
    }
    bool mirror = false;
    const bool isStatic = mayKeep && go.isStatic();
    for (const auto& material : r->materials)
      if (material) {
        const bool isMirror = material->shader == "Mirror" || material->hasProperty("_ReflectionTex");
        mirror = mirror || isMirror;
        // A see-through coat with no colour at all leaves every pixel as it was.
        const bool blended = isBlended(*material);
        // A mirror is exempt: it stays in the list even with an alpha of zero.
        if (blended && !isMirror && !(material->color().a > 0.0f)) continue;
        // A solid static surface can be kept; a reflection or a camera's picture on it moves by itself.
        const bool still = isStatic && !blended && !isMirror && !material->getRenderTexture("_MainTex");
        // One item per material, so a mesh with two coats is drawn twice.
        items.push_back(DrawItem{r, material.get(), mesh, distance, blended, around, still});
      }
    // The hooks below may lead to another drawCamera that sets both fields for its own mirrors, so
    // the outer values are kept here and put back after them.
    const Area outerArea = mirrorArea_;
    const bool outerCulling = cullingMirror_;
    cullingMirror_ = mirror;
    if (mirror) {
      // Must be set before the hooks run, because render reads it to limit the reflection to the
      // glass. A mirror that is off the screen gets an empty area, and its camera draws nothing.
      mirrorArea_ = areaOf(*mesh, world, viewProjection);
      const bool onScreen = mirrorArea_.max.x > mirrorArea_.min.x && mirrorArea_.max.y > mirrorArea_.min.y;
      // Boxes are noted for mirrors seen directly by the screen's camera, until the array is full;
      // further mirrors are still drawn.
      if (onScreen && !camera.targetTexture && nesting_ == 1 && mirrorsShown_ < mirrorsOnScreen_.size()) {
        ScreenBox& box = mirrorsOnScreen_[mirrorsShown_++];
        box.name = go.name();
        // Maps -1..1 to window pixels, rounding outward. On a 1280 x 720 window a left edge of
        // -0.5 gives 320. Rows count from the top while y points up, so the top comes from max.y:
        // 0.5 gives row 180.
        box.left = int(std::floor((mirrorArea_.min.x * 0.5f + 0.5f) * float(screenWidth_)));
        box.top = int(std::floor((0.5f - mirrorArea_.max.y * 0.5f) * float(screenHeight_)));
        box.right = int(std::ceil((mirrorArea_.max.x * 0.5f + 0.5f) * float(screenWidth_)));
        box.bottom = int(std::ceil((0.5f - mirrorArea_.min.y * 0.5f) * float(screenHeight_)));
      }
    }
    // Walks by index and reads the size each round, so a hook that adds a component does not break
    // the loop.
    for (std::size_t i = 0; i < go.components().size(); ++i) go.components()[i]->onWillRenderObject();
    mirrorArea_ = outerArea;
    cullingMirror_ = outerCulling;
  }

  // What stood still through the same view comes from the kept picture; the rest is drawn over it.
  StillBackdrop::Plan plan = StillBackdrop::Plan::kNone;
  GpuCache::GpuTarget* kept = nullptr;
  if (mayKeep) {
    // Has to match the scene picture exactly, since copyPicture uses one size for both sides.
    backdropPicture_->width = sceneTarget_->width;
    backdropPicture_->height = sceneTarget_->height;
    kept = cache_.target(backdropPicture_, true);
  }
  if (kept) {
    // Width and height are packed into one number, so that 1280 x 720 and 720 x 1280 differ. All
    // still items have to be noted between begin and decide, as the plan rests on them.
    backdrop_.begin(viewPrint(camera, viewProjection),
                    std::uint64_t(sceneTarget_->width) << 32 | std::uint64_t(sceneTarget_->height));
    for (const DrawItem& item : items)
      if (item.still) backdrop_.note(item.renderer, item.material, itemPrint(item));
    plan = backdrop_.decide();
  } else if (mayKeep) {
    // There is no target to hold a copy, so whatever was remembered about the old one no longer
    // applies.
    backdrop_.drop();
  }
  if (plan != StillBackdrop::Plan::kNone) {
    rest_.items.clear();
    std::size_t keptCount = 0;
    // Moves the kept items to the front of the same list and the others to rest_. keptCount never
    // gets ahead of the item being read, so nothing unread is overwritten.
    for (const DrawItem& item : items) {
      if (item.still && backdrop_.kept(item.renderer, item.material)) items[keptCount++] = item;
      else rest_.items.push_back(item);
    }
    items.resize(keptCount);
  }

  int width = 0, height = 0;
  // Bound after culling and not before, because nested cameras bind framebuffers of their own
  // along the way.
  if (bindTarget(camera, width, height)) {
    const bool part = area.min.x > -1.0f || area.min.y > -1.0f || area.max.x < 1.0f || area.max.y < 1.0f;
    if (part) {
      // One pixel of margin on each side allows for rounding and for smoothing at the edge of the
      // glass. A min.x of -0.5 on a target 512 wide gives 128, less one: 127. Scissor rows count
      // from the bottom, so y is not flipped here as it is for the mirror boxes.
      const int x0 = int(std::floor((area.min.x * 0.5f + 0.5f) * float(width))) - 1;
      const int y0 = int(std::floor((area.min.y * 0.5f + 0.5f) * float(height))) - 1;
      const int x1 = int(std::ceil((area.max.x * 0.5f + 0.5f) * float(width))) + 1;
      const int y1 = int(std::ceil((area.max.y * 0.5f + 0.5f) * float(height))) + 1;
      glEnable(GL_SCISSOR_TEST);
      glScissor(std::max(x0, 0), std::max(y0, 0), std::max(x1 - std::max(x0, 0), 0), std::max(y1 - std::max(y0, 0), 0));
    }
    // If the copy fails, `reused` stays false and the picture is cleared and drawn in full, so a
    // failed first copy costs nothing visible.
    const bool reused = plan == StillBackdrop::Plan::kReuse && copyPicture(*kept, *sceneTarget_);
    if (!reused) clearTarget(camera);
    lap(PassTimes::kClear);
    // The screen's picture stays opaque: what is drawn over its clear colour keeps its alpha.
    if (screenPicture) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    // A left-handed world seen through a view that flips Z: front faces wind clockwise.
    glFrontFace(invertCulling ? GL_CCW : GL_CW);
    if (!reused) drawItems(pass, viewProjection, eye, width, height);
    if (plan != StillBackdrop::Plan::kNone) {
      // Copied once the still items are drawn and before rest_ and the particles, so that nothing
      // moving gets into the kept picture.
      if (plan == StillBackdrop::Plan::kKeep) copyPicture(*sceneTarget_, *kept);
      cache_.counts().backdropReused += reused ? 1 : 0;
      backdropReused_ = reused;
      drawItems(rest_, viewProjection, eye, width, height);
    }
    // Particles come last because they blend over what is there and write no depth.
    drawParticles(camera, view, projection);
    lap(PassTimes::kParticles);
    // The mask also applies to glClear, so leaving alpha switched off would let the next clear
    // keep old alpha values.
    if (screenPicture) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (camera.targetTexture) ++camera.targetTexture->version;
    if (part) glDisable(GL_SCISSOR_TEST);
  }

  --nesting_;
  leave(interrupted);
}

// Copies the finished 3D picture over the window, resizing it when the render scale is below 1.
void GlRenderer::showScenePicture() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth_, screenHeight_);
  glFrontFace(GL_CCW);
  // A picture that fits the screen a whole number of times each way is copied pixel for pixel
  // (at full size as it is, at half size each pixel doubled, as sharp and at half the cost of
  // smoothing on a software GL); other sizes are smoothed as they stretch.
  const int w = sceneTarget_->width, h = sceneTarget_->height;
  // On a 1280 x 720 window a 640 x 360 picture divides evenly by 2 both ways and is copied sharp,
  // while 960 x 540 leaves a remainder and is smoothed. The two factors must be equal as well.
  const bool whole = screenWidth_ % w == 0 && screenHeight_ % h == 0 && screenWidth_ / w == screenHeight_ / h;
  glBindTexture(GL_TEXTURE_2D, sceneTarget_->colour);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, whole ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, whole ? GL_NEAREST : GL_LINEAR);
  drawPicture(sceneTarget_->colour);
}

// Fills the bound framebuffer's viewport with a texture, for the 3D picture and for videos alike.
// The caller binds the framebuffer and sets the viewport. The depth test is off meanwhile, so
// older depth values cannot hide the strip.
void GlRenderer::drawPicture(GLuint picture) {
  glDisable(GL_DEPTH_TEST);
  videoShader_.use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture);
  glUniform1i(videoShader_.uniform("uPicture"), 0);
  glBindVertexArray(emptyLayout_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
  RenderCounts& counts = cache_.counts();
  counts.drawCalls += 1;
  counts.triangles += 2;
  counts.stateChanges += 3;
}

// A camera's own texture comes first, then the offscreen scene picture, then the window. False
// means that there is nothing to draw into; drawCamera then skips the drawing but still unwinds
// its nesting.
bool GlRenderer::bindTarget(const engine::Camera& camera, int& width, int& height) {
  if (camera.targetTexture) {
    GpuCache::GpuTarget* target = cache_.target(camera.targetTexture);
    if (!target) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    width = target->width;
    height = target->height;
  } else if (sceneTarget_) {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_->framebuffer);
    width = sceneTarget_->width;
    height = sceneTarget_->height;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width = screenWidth_;
    height = screenHeight_;
  }
  glViewport(0, 0, width, height);
  ++cache_.counts().stateChanges;
  return width > 0 && height > 0;
}

void GlRenderer::clearTarget(const engine::Camera& camera) {
  const glm::vec4 c = camera.backgroundColor;
  // The alpha is 1 whatever the background colour says, so that the picture starts out opaque.
  glClearColor(c.r, c.g, c.b, 1.0f);
  // glClear leaves the depth buffer alone while depth writes are off.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const render::Skybox* sky = camera.gameObject().getComponent<render::Skybox>();
  if (!sky || !sky->enabled() || !sky->material) return;
  skyShader_.use();
  // Without a colour of its own the sky takes the camera's background at the horizon, and without
  // a tint the zenith repeats the horizon, which gives a flat sky.
  const glm::vec4 horizon = sky->material->hasProperty("_Color") ? sky->material->color() : c;
  const glm::vec4 zenith = sky->material->hasProperty("_SkyTint") ? sky->material->getColor("_SkyTint") : horizon;
  glUniform4fv(skyShader_.uniform("uHorizon"), 1, glm::value_ptr(horizon));
  glUniform4fv(skyShader_.uniform("uZenith"), 1, glm::value_ptr(zenith));
  // With the depth test off the strip writes no depth either, so the meshes drawn later all land
  // in front of the sky.
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(emptyLayout_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glEnable(GL_DEPTH_TEST);
  RenderCounts& counts = cache_.counts();
  counts.drawCalls += 1;
  counts.triangles += 2;
  counts.stateChanges += 3;
}

// Covers what changes the kept picture apart from the meshes: the view, the background, the sky
// and the drawing switches. A setting that begins to affect still surfaces has to be added here,
// or an outdated picture would be reused.
std::uint64_t GlRenderer::viewPrint(const engine::Camera& camera, const glm::mat4& viewProjection) const {
  Fingerprint print;
  print.add(&camera);
  print.add(camera.worldToCameraMatrix());
  print.add(viewProjection);
  print.add(camera.backgroundColor);
  print.add(camera.cullingMask);
  // Hashed as a yes or no, because drawItems asks just whether the count is above zero.
  print.add(pixelLightCount > 0);
  print.add(invertCulling);
  const render::Skybox* sky = camera.gameObject().getComponent<render::Skybox>();
  const engine::Material* skyMaterial = sky && sky->enabled() ? sky->material.get() : nullptr;
  print.add(skyMaterial);
  if (skyMaterial)
    for (const auto& [name, colour] : skyMaterial->colors()) print.add(colour);
  return print.value();
}

// Covers what a still surface's look depends on. Versions are hashed beside the addresses of the
// mesh and the texture, so that a change made in place shows. The material goes in by its
// contents, so editing a colour changes the print though the object is the same.
std::uint64_t GlRenderer::itemPrint(const DrawItem& item) {
  Fingerprint print;
  const engine::MeshRenderer& r = *item.renderer;
  print.add(r.transform().localToWorldMatrix());
  print.add(r.mesh.get());
  if (r.mesh) print.add(r.mesh->version);
  const engine::Material& m = *item.material;
  print.add(m.shader.data(), m.shader.size());
  for (const auto& [name, colour] : m.colors()) {
    // The name goes in with the value, so that the same number under another property gives
    // another print.
    print.add(name.data(), name.size());
    print.add(colour);
  }
  for (const auto& [name, value] : m.floats()) {
    print.add(name.data(), name.size());
    print.add(value);
  }
  if (const auto texture = m.getTexture("_MainTex")) {
    print.add(texture.get());
    print.add(texture->version());
  }
  return print.value();
}

bool GlRenderer::copyPicture(const GpuCache::GpuTarget& from, const GpuCache::GpuTarget& to) {
  // Errors left by earlier calls are read off first (a lost context may report one for ever).
  for (int i = 0; i < 8 && !copyChecked_ && glGetError() != GL_NO_ERROR; ++i) {
  }
  // Copies colour and depth both: with the depth in place, meshes drawn over the copy are still
  // hidden by the still ones in front of them. Both targets must be at least as large as `from`.
  glCopyImageSubData(from.colour, GL_TEXTURE_2D, 0, 0, 0, 0, to.colour, GL_TEXTURE_2D, 0, 0, 0, 0, from.width,
                     from.height, 1);
  glCopyImageSubData(from.depth, GL_RENDERBUFFER, 0, 0, 0, 0, to.depth, GL_RENDERBUFFER, 0, 0, 0, 0, from.width,
                     from.height, 1);
  ++cache_.counts().pictureCopies;
  // After the first copy the GL is not asked for errors again, as that may force it to finish
  // pending work.
  if (copyChecked_) return true;
  // The first copy says whether this GL copies these pictures at all.
  copyChecked_ = true;
  if (glGetError() == GL_NO_ERROR) return true;
  // Clearing the flag makes mayKeep false from the next camera on, so keeping and copying stop for
  // good.
  canCopy_ = false;
  backdrop_.drop();
  engine::Log::error("Renderer: the GL cannot copy the 3D picture; every mesh is drawn every frame");
  return false;
}

GlRenderer::Surface GlRenderer::surfaceOf(const engine::Material& material) {
  Surface s;
  if (material.shader == "Unlit") s.shading = kUnlit;
  // Tested after "Unlit", so a material with a reflection is a mirror whatever its shader is
  // called.
  if (material.shader == "Mirror" || material.hasProperty("_ReflectionTex")) s.shading = kMirror;
  s.color = material.color();
  if (const auto t = material.getTexture("_MainTex"))
    s.texture = cache_.texture(t);
  else if (const auto rt = material.getRenderTexture("_MainTex"))
    s.texture = cache_.targetPicture(rt);
  if (const auto rt = material.getRenderTexture("_ReflectionTex")) s.reflection = cache_.targetPicture(rt);
  s.gloss = std::clamp(material.getFloat("_Glossiness"), 0.0f, 1.0f);
  s.metal = std::clamp(material.getFloat("_Metallic"), 0.0f, 1.0f);
  const float dissolve = material.getFloat("_DissolveAmount");
  // clamp passes a NaN straight through, so any value that is not finite is turned into 0, no
  // dissolving, first.
  s.dissolve = std::isfinite(dissolve) ? std::clamp(dissolve, 0.0f, 1.0f) : 0.0f;
  if (material.colors().count("_EdgeColor")) s.dissolveEdge = material.getColor("_EdgeColor");
  return s;
}

// Packs the choice of shader into one number: the shading times 8, plus 4 for per-pixel light, 2
// for dissolving and 1 for a texture. An unlit, textured, dissolving surface gets kUnlit * 8 + 3
// whatever the light setting. Mirrors ignore all three extras and share one variant. programFor
// unpacks the same bits, and drawItems reads the lowest.
int GlRenderer::variantOf(const Surface& surface, bool perPixel) {
  const bool pixel = surface.shading == kLit && perPixel;
  const bool dissolve = surface.shading != kMirror && surface.dissolve > 0.0f;
  const bool textured = surface.shading != kMirror && surface.texture != 0;
  return int(surface.shading) * 8 + (pixel ? 4 : 0) + (dissolve ? 2 : 0) + (textured ? 1 : 0);
}

GlRenderer::SceneProgram* GlRenderer::programFor(int variant) {
  const bool pixel = (variant & 4) != 0, dissolve = (variant & 2) != 0, textured = (variant & 1) != 0;
  SceneProgram& p = sceneShaders_[variant];
  // A failed build is remembered too, so a broken variant is logged once instead of being compiled
  // again for every material.
  if (p.built) return p.ok ? &p : nullptr;
  p.built = true;
  // The prelude stays in front and the switches follow it. Both stages get the same text, so what
  // the vertex stage hands on matches what the fragment stage reads.
  std::string defines = SALON_GLSL_PRELUDE;
  const Shading shading = Shading(variant / 8);
  if (shading == kLit) defines += "#define LIT\n";
  if (shading == kMirror) defines += "#define MIRROR\n";
  if (pixel) defines += "#define PER_PIXEL\n";
  if (dissolve) defines += "#define DISSOLVE\n";
  if (textured) defines += "#define TEXTURED\n";
  std::string error;
  p.ok = p.program.build("scene", defines + shaders::kSceneVertex, defines + shaders::kSceneFragment, error);
  if (!p.ok) {
    engine::Log::error("Renderer: " + error);
    return nullptr;
  }
  const ShaderProgram& s = p.program;
  p.viewProjection = s.uniform("uViewProjection");
  p.cameraPosition = s.uniform("uCameraPosition");
  p.lightDirection = s.uniform("uLightDirection");
  p.skyColor = s.uniform("uSkyColor");
  p.groundColor = s.uniform("uGroundColor");
  p.keyDiffuse = s.uniform("uKeyDiffuse");
  p.keySpecular = s.uniform("uKeySpecular");
  p.shininess = s.uniform("uShininess");
  p.metal = s.uniform("uMetal");
  p.color = s.uniform("uColor");
  p.mainTex = s.uniform("uMainTex");
  p.dissolve = s.uniform("uDissolve");
  p.dissolveEdge = s.uniform("uDissolveEdge");
  p.hasReflection = s.uniform("uHasReflection");
  p.reflectionTex = s.uniform("uReflectionTex");
  p.viewportOrigin = s.uniform("uViewportOrigin");
  p.viewportSize = s.uniform("uViewportSize");
  // glUniform calls act on the program in use. These values stay with the program, so they are
  // loaded once; units 0 and 1 must match the ones drawItems binds its textures to.
  s.use();
  glUniform1i(p.mainTex, 0);
  glUniform1i(p.reflectionTex, 1);
  glUniform3fv(p.lightDirection, 1, glm::value_ptr(kLightDirection));
  glUniform3fv(p.skyColor, 1, glm::value_ptr(kSkyColor));
  glUniform3fv(p.groundColor, 1, glm::value_ptr(kGroundColor));
  return &p;
}

// Sorts the items, groups equal ones into batches, uploads their matrices together and issues one
// instanced draw per batch. State set here is put back at the end, because the particles and later
// cameras count on it.
void GlRenderer::drawItems(Pass& pass, const glm::mat4& viewProjection, const glm::vec3& eye, int width, int height) {
  std::vector<DrawItem>& items = pass.items;
  if (items.empty()) return;
  // Items of one material and mesh sit together; see-through ones last, far to near.
  std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.blended != b.blended) return !a.blended;
    if (a.blended) return a.distance > b.distance;
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.distance < b.distance;
  });
  pass.batches.clear();
  for (std::size_t i = 0; i < items.size();) {
    std::size_t end = i + 1;
    // See-through items stay one to a batch, since merging would break their far-to-near order.
    // Solid items A, A, B become the batches 0 to 2 and 2 to 3, the end not included. Equal solid
    // items were sorted by distance, so the batch's distance is that of its nearest.
    if (!items[i].blended)
      while (end < items.size() && !items[end].blended && items[end].material == items[i].material &&
             items[end].mesh == items[i].mesh)
        ++end;
    pass.batches.push_back(Batch{i, end, items[i].distance});
    i = end;
  }
  // Solid batches near to far, so that hidden surfaces cost little; the room goes last.
  const auto firstBlended = std::find_if(pass.batches.begin(), pass.batches.end(),
                                         [&](const Batch& b) { return items[b.begin].blended; });
  // Stops at the first see-through batch, so that those keep their order. This moves whole batches
  // and not the items, so `begin` still points at the right ones.
  std::sort(pass.batches.begin(), firstBlended, [&](const Batch& a, const Batch& b) {
    const bool aroundA = items[a.begin].around, aroundB = items[b.begin].around;
    return aroundA != aroundB ? aroundB : a.distance < b.distance;
  });

  instanceData_.clear();
  // Written in the order of the sorted items, so that batch.begin also finds the batch's first
  // matrix in the buffer.
  for (const DrawItem& item : items) {
    const glm::mat4& model = item.renderer->transform().localToWorldMatrix();
    // The inverse transpose keeps normals at right angles to a surface that is scaled unevenly: a
    // scale of (2, 1, 1) shrinks their x by half instead of stretching it. A model matrix with a
    // zero scale has no inverse.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    const float* m = glm::value_ptr(model);
    const float* n = glm::value_ptr(normal);
    instanceData_.insert(instanceData_.end(), m, m + 16);
    instanceData_.insert(instanceData_.end(), n, n + 9);
  }
  uploadStream(instanceBuffer_, instanceCapacity_, instanceData_, cache_.counts());

  // A number for this pass. Each program compares it with the last one it saw, so the camera's
  // values are loaded once per program and pass, and again after a nested camera used the same
  // program.
  const std::uint64_t serial = ++passSerial_;
  const bool perPixel = pixelLightCount > 0;
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  RenderCounts& counts = cache_.counts();
  bool blending = false;
  const engine::Material* bound = nullptr;
  SceneProgram* program = nullptr;
  // What this pass has bound so far; other drawing may have changed either since the last.
  constexpr GLuint kUnknown = ~GLuint(0);
  // Zero is a real value here, meaning no texture, so a different one has to stand for "not bound
  // yet".
  GLuint boundTexture = kUnknown, boundReflection = kUnknown;
  int culling = -1;
  for (const Batch& batch : pass.batches) {
    const DrawItem& first = items[batch.begin];
    // Solid batches all come first, so this switch happens at most once per pass. See-through
    // surfaces are still tested against depth but do not write it, or a near one could hide
    // another drawn after it.
    if (first.blended && !blending) {
      lap(PassTimes::kSolid);
      blending = true;
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      counts.stateChanges += 1;
    }
    if (first.material != bound) {
      bound = first.material;
      const Surface s = surfaceOf(*first.material);
      const int variant = variantOf(s, perPixel);
      SceneProgram* next = programFor(variant);
      if (!next) {
        // `bound` is already set, so later batches of this material skip this block and are
        // dropped by the check on `program` below.
        program = nullptr;
        continue;
      }
      if (next != program) {
        program = next;
        program->program.use();
        ++counts.stateChanges;
      }
      if (program->passSerial != serial) {
        program->passSerial = serial;
        glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(program->cameraPosition, 1, glm::value_ptr(eye));
        glUniform2f(program->viewportOrigin, 0.0f, 0.0f);
        glUniform2f(program->viewportSize, float(width), float(height));
      }
      glUniform4fv(program->color, 1, glm::value_ptr(s.color));
      // Metal takes less of the key light and shines sharper; gloss tightens the highlight.
      const glm::vec3 keyDiffuse = kLightColor * (1.0f - 0.6f * s.metal);
      // Full metal leaves 0.4 of the key's diffuse light, and full gloss raises the highlight from
      // 0.08 to 0.58 of the key.
      const glm::vec3 keySpecular = kLightColor * (0.08f + 0.5f * s.gloss);
      glUniform3fv(program->keyDiffuse, 1, glm::value_ptr(keyDiffuse));
      glUniform3fv(program->keySpecular, 1, glm::value_ptr(keySpecular));
      // The exponent runs from 4 at no gloss to 2048 at full gloss, doubling with each ninth of
      // the way.
      glUniform1f(program->shininess, std::exp2(s.gloss * 9.0f + 2.0f));
      glUniform1f(program->metal, s.metal);
      glUniform1f(program->dissolve, s.dissolve);
      glUniform4fv(program->dissolveEdge, 1, glm::value_ptr(s.dissolveEdge));
      // Only the textures the variant reads are bound, and only when they change.
      if ((variant & 1) && s.texture != boundTexture) {
        boundTexture = s.texture;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, s.texture);
        ++counts.stateChanges;
      }
      if (s.shading == kMirror) {
        glUniform1i(program->hasReflection, s.reflection ? 1 : 0);
        if (s.reflection != boundReflection) {
          boundReflection = s.reflection;
          glActiveTexture(GL_TEXTURE1);
          glBindTexture(GL_TEXTURE_2D, s.reflection);
          // Goes back to unit 0, where other code binds its textures.
          glActiveTexture(GL_TEXTURE0);
          ++counts.stateChanges;
        }
      }
      // Dissolving surfaces show their inside through the holes.
      const int cull = s.dissolve > 0.0f ? 0 : 1;
      if (cull != culling) {
        culling = cull;
        if (cull) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        ++counts.stateChanges;
      }
      // The material's settings.
      counts.stateChanges += 1;
    }
    if (!program) continue;
    glBindVertexArray(first.mesh->vao);
    // The vertex array belongs to the mesh, and another batch or pass may have left it pointing
    // elsewhere in the buffer.
    pointInstances(instanceBuffer_, batch.begin * kInstanceFloats * sizeof(float));
    glDrawElementsInstanced(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            GLsizei(batch.end - batch.begin));
    counts.stateChanges += 1;
    counts.drawCalls += 1;
    counts.triangles += std::uint64_t(first.mesh->indexCount / 3) * (batch.end - batch.begin);
  }
  // Books the time since the last lap: see-through if any such batch was met, else solid.
  lap(blending ? PassTimes::kBlended : PassTimes::kSolid);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

// Laps are for the outermost camera alone; the time of nested ones goes to the mirror as a whole,
// in render.
void GlRenderer::lap(PassTimes::Pass pass) {
  if (passTimes_ && nesting_ == 1) passTimes_->lap(pass);
}

// Gathers the particles of all systems this camera may see into one buffer and draws them in a
// single instanced call, one strip of two triangles each. They are not sorted by distance.
void GlRenderer::drawParticles(const engine::Camera& camera, const glm::mat4& view, const glm::mat4& projection) {
  particleData_.clear();
  for (const engine::ParticleSystem* ps : scene_->particles) {
    if (!((camera.cullingMask >> ps->gameObject().layer()) & 1u)) continue;
    const glm::vec4 c = ps->startColor;
    for (const engine::ParticleSystem::Particle& p : ps->particles()) {
      // The alpha fades with the life left: 0.5 of 2 seconds gives a quarter of the start colour's
      // alpha. A particle without a start life keeps it whole, which avoids dividing by zero.
      const float left = p.startLife > 0.0f ? std::clamp(p.life / p.startLife, 0.0f, 1.0f) : 1.0f;
      particleData_.insert(particleData_.end(),
                           {p.position.x, p.position.y, p.position.z, ps->startSize, c.r, c.g, c.b, c.a * left});
    }
  }
  if (particleData_.empty()) return;
  uploadStream(particleBuffer_, particleCapacity_, particleData_, cache_.counts());
  particleShader_.use();
  glUniformMatrix4fv(particleShader_.uniform("uView"), 1, GL_FALSE, glm::value_ptr(view));
  glUniformMatrix4fv(particleShader_.uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Particles are hidden by meshes in front of them but not by each other.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(particleLayout_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(particleData_.size() / kParticleFloats));
  glBindVertexArray(0);
  RenderCounts& counts = cache_.counts();
  counts.drawCalls += 1;
  counts.triangles += 2 * (particleData_.size() / kParticleFloats);
  counts.stateChanges += 4;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

void GlRenderer::drawVideos() {
  for (const engine::VideoPlayer* player : scene_->videos) {
    // The clip's picture for the frame shown; a player with no clip shows nothing.
    const std::shared_ptr<engine::Texture>* picture = player->picture();
    GpuCache::GpuTarget* target = picture ? cache_.target(player->targetTexture) : nullptr;
    // The version already drawn is remembered on the target, so a video whose frame has not
    // changed is not drawn again, and two players sharing one target draw it once per version.
    if (!target || target->drawnVersion == player->targetTexture->version) continue;
    target->drawnVersion = player->targetTexture->version;
    const GLuint pictureTexture = cache_.texture(*picture);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glViewport(0, 0, target->width, target->height);
    drawPicture(pictureTexture);
  }
}
