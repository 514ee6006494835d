/*
 * Draws a planar mirror by rendering the scene a second time from inside the current camera's
 * draw. The engine's call to onWillRenderObject starts it: the picture and a hidden camera for
 * this viewer are found or made, the viewer's view is reflected and clipped at the mirror's plane,
 * the context draws, and the picture goes to the materials. Context settings changed for that
 * nested draw are put back afterwards, and a static flag stops mirrors from reflecting each other
 * without end. Picture and cameras are kept between draws until the mirror is disabled.
 */
#include "render/MirrorReflection.h"

#include <algorithm>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Texture.h"
#include "render/InstanceId.h"
#include "render/ObliqueProjection.h"
#include "render/RenderContext.h"
#include "render/Skybox.h"

namespace render {
namespace {

constexpr const char* kReflectionProperty = "_ReflectionTex";  // where the mirror's material reads the picture

}  // namespace

bool MirrorReflection::s_InsideRendering = false;

void MirrorReflection::onWillRenderObject() {
  const engine::Renderer* rend = gameObject().getComponent<engine::Renderer>();
  if (!isActiveAndEnabled() || !rend || !rend->material() || !rend->enabled()) return;
  RenderContext* context = RenderContext::current();
  engine::Camera* cam = context ? context->currentCamera() : nullptr;
  if (!cam) return;
  // A mirror seen in any reflection keeps its last picture.
  if (s_InsideRendering) return;
  // Tested before s_InsideRendering is set, so this return cannot leave the flag on. The error is
  // logged once per mirror, as this would otherwise repeat for every camera and frame.
  if (m_TextureSize <= 0) {
    if (!badSizeLogged_) engine::Log::error("MirrorReflection: texture size " + std::to_string(m_TextureSize) +
                                            " on " + gameObject().name() + " is not a size; the mirror keeps its picture");
    badSizeLogged_ = true;
    return;
  }
  // The nested draw can reach this method again through any mirror in view, so the flag goes up
  // before it. It is shared by all mirrors and cleared only at the end: a return added in between
  // would freeze every mirror on its last picture.
  s_InsideRendering = true;

  engine::Camera* reflectionCamera = nullptr;
  CreateMirrorObjects(*cam, reflectionCamera);

  const glm::vec3 pos = transform().position();
  const glm::vec3 normal = flipYAxis ? -transform().up() : transform().up();

  const int oldPixelLightCount = context->pixelLightCount;
  if (m_DisablePixelLights) context->pixelLightCount = 0;

  UpdateCameraModes(*cam, reflectionCamera);

  // The camera's view turned over in the mirror's plane.
  const float d = -glm::dot(normal, pos) - m_ClipPlaneOffset;
  // With the normal (0, 1, 0), the mirror at height 2 and an offset of 0.07, d is -2.07, so the
  // plane lies at y = 2.07 and an eye at y = 5 is reflected to y = -0.86.
  const glm::vec4 reflectionPlane(normal, d);
  const glm::mat4 reflection = CalculateReflectionMatrix(reflectionPlane);
  const glm::vec3 oldpos = cam->transform().position();
  const glm::vec3 newpos = glm::vec3(reflection * glm::vec4(oldpos, 1.0f));
  // World points are reflected first and then seen through the viewer's own view. This must come
  // before CameraSpacePlane, which reads the matrix back to express the mirror's plane in the
  // reflected camera's space.
  reflectionCamera->setWorldToCameraMatrix(cam->worldToCameraMatrix() * reflection);

  // Nothing behind the mirror may show: the near plane becomes the mirror's plane.
  const glm::vec4 clipPlane = CameraSpacePlane(*reflectionCamera, pos, normal, 1.0f);
  reflectionCamera->setProjectionMatrix(obliqueProjection(cam->projectionMatrix(), clipPlane));

  reflectionCamera->cullingMask = m_ReflectLayers;
  reflectionCamera->targetTexture = m_ReflectionTexture;
  const bool oldInvertCulling = context->invertCulling;
  // A reflection reverses the winding of triangles, so front faces would be culled as back faces.
  // The setting is toggled rather than set to true, which stays right if the outer draw is already
  // inverted.
  context->invertCulling = !oldInvertCulling;
  reflectionCamera->transform().setPosition(newpos);
  const glm::vec3 euler = cam->transform().eulerAngles();
  reflectionCamera->transform().setEulerAngles(glm::vec3(0.0f, euler.y, euler.z));
  context->render(*reflectionCamera);
  reflectionCamera->transform().setPosition(oldpos);
  context->invertCulling = oldInvertCulling;

  // The picture is shared by all viewers and holds only the latest one's reflection, so it is
  // redrawn each time a camera is about to draw the mirror.
  for (const std::shared_ptr<engine::Material>& mat : rend->materials)
    if (mat && mat->hasProperty(kReflectionProperty)) mat->setRenderTexture(kReflectionProperty, m_ReflectionTexture);

  if (m_DisablePixelLights) context->pixelLightCount = oldPixelLightCount;
  s_InsideRendering = false;
}

// Enabling the mirror again needs no set-up: the next draw finds no picture and no cameras and
// makes both anew.
void MirrorReflection::onDisable() {
  destroyTexture();
  for (const ReflectionCamera& entry : m_ReflectionCameras)
    if (entry.camera) engine::GameObject::destroy(&entry.camera->gameObject(), true);
  m_ReflectionCameras.clear();
}

// Builds I - 2nnᵀ with the translation -2wn, where n is (x, y, z). The normal must have unit
// length, or the result also scales the scene.
glm::mat4 MirrorReflection::CalculateReflectionMatrix(const glm::vec4& plane) {
  const float x = plane.x, y = plane.y, z = plane.z, w = plane.w;
  glm::mat4 m(1.0f);
  // Written row by row; glm indexes [column][row].
  m[0][0] = 1.0f - 2.0f * x * x;
  m[1][0] = -2.0f * x * y;
  m[2][0] = -2.0f * x * z;
  m[3][0] = -2.0f * w * x;

  m[0][1] = -2.0f * y * x;
  m[1][1] = 1.0f - 2.0f * y * y;
  m[2][1] = -2.0f * y * z;
  m[3][1] = -2.0f * w * y;

  m[0][2] = -2.0f * z * x;
  m[1][2] = -2.0f * z * y;
  m[2][2] = 1.0f - 2.0f * z * z;
  m[3][2] = -2.0f * w * z;

  m[0][3] = 0.0f;
  m[1][3] = 0.0f;
  m[2][3] = 0.0f;
  m[3][3] = 1.0f;
  return m;
}

glm::vec4 MirrorReflection::CameraSpacePlane(const engine::Camera& cam, const glm::vec3& pos, const glm::vec3& normal,
                                             float sideSign) const {
  const glm::vec3 offsetPos = pos + normal * m_ClipPlaneOffset;
  const glm::mat4 m = cam.worldToCameraMatrix();
  const glm::vec3 cpos = glm::vec3(m * glm::vec4(offsetPos, 1.0f));
  // The zero fourth component keeps the view's translation out of the normal, which is a direction
  // and not a point.
  const glm::vec3 direction = glm::vec3(m * glm::vec4(normal, 0.0f));
  const float length = glm::length(direction);
  // A normal too short to normalise gives an all-zero plane, for which obliqueProjection returns
  // the projection unchanged.
  const glm::vec3 cnormal = length > 1e-5f ? direction / length * sideSign : glm::vec3(0.0f);
  // The last component makes points on the plane evaluate to zero. For cpos (0, 0, -3) and cnormal
  // (0, 0, -1) it is -3: a point at z = -5 gives 2 and is kept, one at z = -1 gives -2 and is
  // clipped.
  return glm::vec4(cnormal, -glm::dot(cpos, cnormal));
}

engine::Camera* MirrorReflection::reflectionCameraFor(const engine::Camera& viewer) const {
  for (const ReflectionCamera& entry : m_ReflectionCameras)
    if (entry.viewer.get() == &viewer) return entry.camera.get();
  return nullptr;
}

// Entries whose viewer or camera has been destroyed stay in the list until the next draw, so they
// are left out of the count here.
std::size_t MirrorReflection::reflectionCameraCount() const {
  return std::size_t(std::count_if(m_ReflectionCameras.begin(), m_ReflectionCameras.end(),
                                   [](const ReflectionCamera& entry) { return entry.viewer && entry.camera; }));
}

void MirrorReflection::CreateMirrorObjects(engine::Camera& currentCamera, engine::Camera*& reflectionCamera) {
  reflectionCamera = nullptr;

  if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
    destroyTexture();
    const int size = std::min(m_TextureSize, kLargestTextureSize);
    m_ReflectionTexture = std::make_shared<engine::RenderTexture>(size, size, 16);
    m_ReflectionTexture->name = "__MirrorReflection" + std::to_string(instanceId(*this));
    m_ReflectionTexture->isPowerOfTwo = true;
    // The requested size is remembered, not the clamped one. A request for 5000 makes a 4096
    // picture and stores 5000; storing 4096 would differ from the request and rebuild the picture
    // at every draw.
    m_OldReflectionTextureSize = m_TextureSize;
  }

  // Dead entries go first, so a viewer whose reflection camera was destroyed finds no match below
  // and gets a new one.
  forgetLostViewers();
  for (const ReflectionCamera& entry : m_ReflectionCameras)
    if (entry.viewer.get() == &currentCamera) reflectionCamera = entry.camera.get();
  if (reflectionCamera) return;

  // Hung under the mirror so it goes with it; it draws only when the mirror asks.
  engine::GameObject* go = engine::GameObject::create("Mirror Refl Camera id" + std::to_string(instanceId(*this)) +
                                                          " for " + std::to_string(instanceId(currentCamera)),
                                                      &gameObject());
  reflectionCamera = go->addComponent<engine::Camera>();
  go->addComponent<Skybox>();
  reflectionCamera->setEnabled(false);
  go->transform().setPositionAndRotation(transform().position(), transform().rotation());
  // Keeps the list at one entry per viewer before the new pair is added.
  std::erase_if(m_ReflectionCameras, [&](const ReflectionCamera& entry) { return entry.viewer.get() == &currentCamera; });
  m_ReflectionCameras.push_back(ReflectionCamera{&currentCamera, reflectionCamera});
}

void MirrorReflection::UpdateCameraModes(const engine::Camera& src, engine::Camera* dest) const {
  if (!dest) return;
  dest->backgroundColor = src.backgroundColor;
  // A camera with a sky clears to it; the reflection shows the same sky.
  const Skybox* sky = src.gameObject().getComponent<Skybox>();
  if (Skybox* mysky = dest->gameObject().getComponent<Skybox>()) {
    // Without a usable sky on the viewer, the copy's sky is switched off so that the background
    // colour copied above shows instead.
    if (sky && sky->enabled() && sky->material) {
      mysky->setEnabled(true);
      mysky->material = sky->material;
    } else {
      mysky->setEnabled(false);
    }
  }
  // Copied at every draw, so changes to the viewer's lens carry over. The projection actually used
  // is set afterwards by onWillRenderObject.
  dest->farClipPlane = src.farClipPlane;
  dest->nearClipPlane = src.nearClipPlane;
  dest->orthographic = src.orthographic;
  dest->fieldOfView = src.fieldOfView;
  dest->orthographicSize = src.orthographicSize;
}

void MirrorReflection::destroyTexture() {
  if (!m_ReflectionTexture) return;
  // Only materials still showing this very picture are cleared; a texture set by something else is
  // left in place.
  if (const engine::Renderer* rend = gameObject().getComponent<engine::Renderer>())
    for (const std::shared_ptr<engine::Material>& mat : rend->materials)
      if (mat && mat->getRenderTexture(kReflectionProperty) == m_ReflectionTexture)
        mat->setRenderTexture(kReflectionProperty, nullptr);
  m_ReflectionTexture.reset();
}

void MirrorReflection::forgetLostViewers() {
  // Cameras are destroyed before their entries are erased, since the entry is what leads to the
  // camera. Entries that lost only their camera are erased as well.
  for (const ReflectionCamera& entry : m_ReflectionCameras)
    if (!entry.viewer && entry.camera) engine::GameObject::destroy(&entry.camera->gameObject(), true);
  std::erase_if(m_ReflectionCameras, [](const ReflectionCamera& entry) { return !entry.viewer || !entry.camera; });
}

static const bool registered = engine::reflect::type<MirrorReflection>("MirrorReflection")
                                   .field("flipYAxis", &MirrorReflection::flipYAxis)
                                   .field("m_DisablePixelLights", &MirrorReflection::m_DisablePixelLights)
                                   .field("m_TextureSize", &MirrorReflection::m_TextureSize)
                                   .field("m_ClipPlaneOffset", &MirrorReflection::m_ClipPlaneOffset)
                                   .field("m_ReflectLayers", &MirrorReflection::m_ReflectLayers)
                                   .done();

}  // namespace render
