#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "content/assets/MeshBuilder.h"

namespace engine {
class Mesh;
}

// Basic shapes the salon is built from. Each call makes a new mesh the caller owns; all
// are centred on the origin unless said otherwise, with normals out and uv within 0..1.
// Round shapes put u = 0.5 on the -Z side (toward the camera) and their seam at +Z.
namespace assets {

// Box of edge lengths `size`; each face carries the whole texture.
MeshBuilder boxShape(const glm::vec3& size);
// Sphere; u runs round the Y axis, v from the bottom pole (0) to the top (1).
MeshBuilder sphereShape(float radius, int segments = 24, int rings = 16);
// Capped cylinder or cone frustum along Y, from y = -height/2 to +height/2.
MeshBuilder cylinderShape(float radiusBottom, float radiusTop, float height, int segments = 24);
// Capsule along Y, `height` from pole to pole.
MeshBuilder capsuleShape(float radius, float height, int segments = 24, int capRings = 6);
// Surface of revolution round Y through `profile` points (radius, y), bottom to top; a
// radius of 0 closes that end. v follows the profile by length.
MeshBuilder latheShape(const std::vector<glm::vec2>& profile, int segments = 24);
// Floor-like plane in XZ facing +Y; u along +X, v along +Z.
MeshBuilder planeShape(float width, float depth, int divisions = 1);
// Upright quad in XY facing -Z (toward a camera that looks along +Z); u right (+X), v up.
MeshBuilder quadShape(float width, float height);
// Ring round the Y axis lying in XZ.
MeshBuilder torusShape(float majorRadius, float minorRadius, int segments = 32, int sides = 12);
// Tapered lock closed at both ends: root at the origin, `length` up +Y, an oval section
// `width` across X and `thickness` along Z at its fullest, the tip curling `bend` toward +Z.
MeshBuilder lockShape(float length, float width, float thickness, float bend, int segments = 10, int rows = 12);

// The same shapes as finished meshes.
std::shared_ptr<engine::Mesh> box(const glm::vec3& size);
std::shared_ptr<engine::Mesh> sphere(float radius, int segments = 24, int rings = 16);
std::shared_ptr<engine::Mesh> cylinder(float radiusBottom, float radiusTop, float height, int segments = 24);
std::shared_ptr<engine::Mesh> capsule(float radius, float height, int segments = 24);
std::shared_ptr<engine::Mesh> plane(float width, float depth, int divisions = 1);
std::shared_ptr<engine::Mesh> quad(float width, float height);
std::shared_ptr<engine::Mesh> torus(float majorRadius, float minorRadius, int segments = 32, int sides = 12);

}  // namespace assets
