#pragma once
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"

namespace engine {

class RenderTexture;

// A ray in world space.
struct Ray {
  glm::vec3 origin{0.0f};     // start point
  glm::vec3 direction{0, 0, 1};  // unit direction
};

// A viewpoint that draws the scene: projection, culling mask, depth order and an optional
// render target. The enabled camera tagged "MainCamera" is the main one.
class Camera : public Behaviour {
public:
  float fieldOfView = 60.0f;          // vertical, degrees
  float nearClipPlane = 0.3f;         // distance
  float farClipPlane = 1000.0f;       // distance
  bool orthographic = false;          // parallel projection
  float orthographicSize = 5.0f;      // half height for parallel projection
  float depth = 0.0f;                 // draw order, higher later
  std::uint32_t cullingMask = 0xffffffffu;  // layers drawn
  glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};  // clear colour
  std::shared_ptr<RenderTexture> targetTexture;         // null: the screen
  bool useCustomProjection = false;    // projectionMatrix was set by hand
  glm::mat4 customProjection{1.0f};    // used when useCustomProjection
  bool useCustomWorldToCamera = false; // worldToCameraMatrix was set by hand
  glm::mat4 customWorldToCamera{1.0f}; // used when useCustomWorldToCamera

  void onEnable() override;
  void onDisable() override;
  // The main camera, or null.
  static Camera* main();
  // Every enabled camera, by depth.
  static std::vector<Camera*> allCameras();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const { return float(pixelWidth()) / float(pixelHeight() > 0 ? pixelHeight() : 1); }
  // World to view space (looking down -Z, as graphics APIs expect).
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;
  void setProjectionMatrix(const glm::mat4& m) { customProjection = m; useCustomProjection = true; }
  void resetProjectionMatrix() { useCustomProjection = false; }
  void setWorldToCameraMatrix(const glm::mat4& m) { customWorldToCamera = m; useCustomWorldToCamera = true; }
  void resetWorldToCameraMatrix() { useCustomWorldToCamera = false; }
  // Ray through a screen pixel (origin lower left).
  Ray screenPointToRay(const glm::vec2& screenPoint) const;
  // Screen pixel of a world point; z is the distance in front of the camera.
  glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;

private:
  // The last matrices worked out, kept while what they came from stays the same: the pointer,
  // the tools and the bot ask for rays many times a frame from a camera that has not moved.
  mutable glm::vec3 viewPosition_{0.0f};                    // pose the view matrix is for
  mutable glm::quat viewRotation_{0.0f, 0.0f, 0.0f, 0.0f};  // all zeros, no real rotation: the first call works it out
  mutable glm::mat4 view_{1.0f};                            // world to camera for that pose
  mutable glm::mat4 viewProjection_{0.0f};                  // projection times view the inverse is for
  mutable glm::mat4 inverseViewProjection_{1.0f};           // its inverse
};

}  // namespace engine
