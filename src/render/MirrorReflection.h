#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace render {

// The salon's mirror: whenever a camera is about to draw the mirror's flat mesh, the scene
// is drawn once more from that camera reflected in the mirror's plane into a square picture,
// which the mirror's material shows under "_ReflectionTex". The plane passes through the
// object's position with its up axis as the normal.
class MirrorReflection : public engine::Behaviour {
public:
  static constexpr int kLargestTextureSize = 4096;  // bigger asks are cut down to this

  bool flipYAxis = false;                     // the plane faces along the object's -Y instead
  bool m_DisablePixelLights = true;           // lights go per-vertex while the reflection draws
  int m_TextureSize = 256;                    // the reflection picture's width and height, pixels
  float m_ClipPlaneOffset = 0.07f;            // plane and near clip pushed along the normal, world units
  std::uint32_t m_ReflectLayers = 0xffffffffu;  // layers the reflection shows

  // A camera is about to draw the mirror: draws the reflection for it.
  void onWillRenderObject() override;
  // Takes the picture and every reflection camera away.
  void onDisable() override;

  // Reflection in the plane (x, y, z, w): points p with x·p.x + y·p.y + z·p.z + w = 0 stay put.
  static glm::mat4 CalculateReflectionMatrix(const glm::vec4& plane);
  // The plane through `pos` (pushed `m_ClipPlaneOffset` along `normal`) in `cam`'s camera
  // space, facing `sideSign` times the normal.
  glm::vec4 CameraSpacePlane(const engine::Camera& cam, const glm::vec3& pos, const glm::vec3& normal,
                             float sideSign) const;

  // The reflection picture, shared by every camera that draws the mirror; null before the
  // first draw and after the mirror is disabled.
  const std::shared_ptr<engine::RenderTexture>& reflectionTexture() const { return m_ReflectionTexture; }
  // The reflection camera kept for `viewer`, or null.
  engine::Camera* reflectionCameraFor(const engine::Camera& viewer) const;
  // How many viewing cameras have a reflection camera.
  std::size_t reflectionCameraCount() const;
  // A reflection is being drawn now, by any mirror.
  static bool insideRendering() { return s_InsideRendering; }

private:
  // One viewing camera and the camera that draws its reflection.
  struct ReflectionCamera {
    engine::Ref<engine::Camera> viewer;   // the camera that draws the mirror
    engine::Ref<engine::Camera> camera;   // the hidden camera drawing the reflection for it
  };

  // Makes the picture (again, when its size changed) and finds or makes `currentCamera`'s
  // reflection camera.
  void CreateMirrorObjects(engine::Camera& currentCamera, engine::Camera*& reflectionCamera);
  // Gives `dest` the clearing, sky and lens of `src`.
  void UpdateCameraModes(const engine::Camera& src, engine::Camera* dest) const;
  // Drops the picture at once, also from the mirror's materials.
  void destroyTexture();
  // Destroys the reflection cameras of viewers that no longer exist.
  void forgetLostViewers();

  std::vector<ReflectionCamera> m_ReflectionCameras;          // one per viewing camera
  std::shared_ptr<engine::RenderTexture> m_ReflectionTexture;  // the picture, shared by all viewers
  int m_OldReflectionTextureSize = 0;                         // m_TextureSize the picture was made for
  bool badSizeLogged_ = false;                                // a refused size was reported once
  static bool s_InsideRendering;                              // some mirror's reflection is drawing now
};

}  // namespace render
