/*
 * Builds shapes by handing MeshBuilder::sheet a grid size and a function from (s, t) to a
 * position, usually with a second one for uv. The direction in which s and t run decides which
 * side is the front, so flipping one of them turns a surface inside out. Round shapes share one
 * angle convention, and cylinders and capsules are profiles passed to latheShape. The functions at
 * the end build the same shapes into meshes.
 */
#include "content/assets/Primitives.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/Mesh.h"

namespace assets {
namespace {

constexpr float kPi = glm::pi<float>();

// Point on a circle of `radius` at angle `theta`; theta 0 is -Z, growing toward +X.
glm::vec3 around(float radius, float theta, float y) {
  // Theta 0 gives (0, y, -radius) and a quarter turn gives (radius, y, 0).
  return {radius * std::sin(theta), y, -radius * std::cos(theta)};
}

// Angle of sheet coordinate s: running this way round keeps the front outward.
float angleOf(float s) { return kPi - 2.0f * kPi * s; }

// Texture u of that angle: 0.5 toward -Z, seam at +Z.
float uOf(float s) { return 1.0f - s; }

// Flat disc at height y facing up (+Y) or down.
void disc(MeshBuilder& b, float radius, float y, bool up, int segments) {
  // A cone's pointed end needs no cap, so a zero radius adds nothing.
  if (radius <= 0.0f) return;
  // t runs from the centre to the rim and s goes round; the sign of the sweep decides whether the
  // front is +Y or -Y.
  b.sheet(
      segments, 1,
      [=](float s, float t) { return around(radius * t, (up ? 2.0f : -2.0f) * kPi * s, y); },
      [=](float s, float t) {
        // Uses a unit circle rather than `radius`, so the texture fills the disc at any size.
        const glm::vec3 p = around(t, (up ? 2.0f : -2.0f) * kPi * s, 0.0f);
        return glm::vec2(0.5f + 0.5f * p.x, 0.5f + 0.5f * p.z);
      });
}

// One box face: centre, and the two edges along s and t (front = cross(du, dv)).
void face(MeshBuilder& b, const glm::vec3& centre, const glm::vec3& du, const glm::vec3& dv) {
  b.sheet(1, 1, [=](float s, float t) { return centre + (s - 0.5f) * du + (t - 0.5f) * dv; });
}

}  // namespace

MeshBuilder boxShape(const glm::vec3& size) {
  MeshBuilder b;
  const glm::vec3 h = 0.5f * size;
  const glm::vec3 x(size.x, 0, 0), y(0, size.y, 0), z(0, 0, size.z);
  // The edge signs make cross(du, dv) point away from the middle: here -z cross y is +X.
  face(b, {h.x, 0, 0}, -z, y);
  face(b, {-h.x, 0, 0}, z, y);
  face(b, {0, h.y, 0}, x, -z);
  face(b, {0, -h.y, 0}, x, z);
  face(b, {0, 0, h.z}, x, y);
  face(b, {0, 0, -h.z}, -x, y);
  return b;
}

MeshBuilder sphereShape(float radius, int segments, int rings) {
  MeshBuilder b;
  b.sheet(
      segments, rings,
      [=](float s, float t) {
        // Latitude runs from -90 to +90 degrees: t = 0.25 is 45 degrees below the equator, at
        // about 0.71 of the radius.
        const float phi = kPi * (t - 0.5f);
        return around(radius * std::cos(phi), angleOf(s), radius * std::sin(phi));
      },
      [](float s, float t) { return glm::vec2(uOf(s), t); });
  return b;
}

MeshBuilder latheShape(const std::vector<glm::vec2>& profile, int segments) {
  MeshBuilder b;
  // A single point spans no surface, so the result is an empty builder.
  if (profile.size() < 2) return b;
  std::vector<float> along(profile.size(), 0.0f);  // profile length up to each point
  for (std::size_t k = 1; k < profile.size(); ++k) along[k] = along[k - 1] + glm::length(profile[k] - profile[k - 1]);
  const int rows = int(profile.size()) - 1;
  const auto pointAt = [&profile, rows](float t) {
    // Rounds to the nearest profile point instead of interpolating; plain truncation could drop a
    // t just under k / rows to the point before.
    const int k = std::min(int(std::lround(t * float(rows))), rows);
    return profile[std::size_t(k)];
  };
  // Avoids dividing by zero when all the points coincide.
  const float total = along.back() > 0.0f ? along.back() : 1.0f;
  b.sheet(
      segments, rows,
      [=](float s, float t) {
        const glm::vec2 p = pointAt(t);
        return around(p.x, angleOf(s), p.y);
      },
      [&along, rows, total](float s, float t) {
        const int k = std::min(int(std::lround(t * float(rows))), rows);
        // Stretches of length 0.01 and 0.03 give v = 0, 0.25 and 1, so the texture is not squeezed
        // on short ones.
        return glm::vec2(uOf(s), along[std::size_t(k)] / total);
      });
  return b;
}

MeshBuilder cylinderShape(float radiusBottom, float radiusTop, float height, int segments) {
  const float h = 0.5f * height;
  // The profile must go bottom to top for the front to face outward. The lathe leaves both ends
  // open, and the discs close them.
  MeshBuilder b = latheShape({{radiusBottom, -h}, {radiusTop, h}}, segments);
  disc(b, radiusTop, h, true, segments);
  disc(b, radiusBottom, -h, false, segments);
  return b;
}

MeshBuilder capsuleShape(float radius, float height, int segments, int capRings) {
  // Half the length of the tube between the caps: radius 0.016 and height 0.14 give 0.054. A
  // height under two radii clamps to 0, leaving a sphere of the full radius.
  const float straight = std::max(0.0f, 0.5f * height - radius);
  std::vector<glm::vec2> profile;
  for (int k = 0; k <= capRings; ++k) {  // bottom cap, pole first
    // capRings must be at least 1, as it divides here and in the top cap.
    const float a = -0.5f * kPi + 0.5f * kPi * float(k) / float(capRings);
    profile.push_back({radius * std::cos(a), -straight + radius * std::sin(a)});
  }
  // The equator is added again at +straight; the row between the two equators forms the tube.
  for (int k = 0; k <= capRings; ++k) {  // top cap, equator first
    const float a = 0.5f * kPi * float(k) / float(capRings);
    profile.push_back({radius * std::cos(a), straight + radius * std::sin(a)});
  }
  // The cosine of a float quarter turn is not exactly 0, so the poles are set to 0 to close the
  // ends.
  profile.front().x = profile.back().x = 0.0f;
  return latheShape(profile, segments);
}

MeshBuilder planeShape(float width, float depth, int divisions) {
  MeshBuilder b;
  const int n = std::max(divisions, 1);
  // z falls as t grows, which turns the front to +Y; v is flipped to match, so it still grows
  // along +Z.
  b.sheet(
      n, n, [=](float s, float t) { return glm::vec3((s - 0.5f) * width, 0.0f, (0.5f - t) * depth); },
      [](float s, float t) { return glm::vec2(s, 1.0f - t); });
  return b;
}

MeshBuilder quadShape(float width, float height) {
  MeshBuilder b;
  // s runs from +X to -X so that the front faces -Z, and u = 1 - s undoes the mirroring.
  b.sheet(
      1, 1, [=](float s, float t) { return glm::vec3((0.5f - s) * width, (t - 0.5f) * height, 0.0f); },
      [](float s, float t) { return glm::vec2(1.0f - s, t); });
  return b;
}

MeshBuilder torusShape(float majorRadius, float minorRadius, int segments, int sides) {
  MeshBuilder b;
  b.sheet(
      segments, sides,
      [=](float s, float t) {
        const float beta = 2.0f * kPi * t;
        // beta starts on the outer rim and climbs first: t = 0.25 is the top of the tube, at
        // majorRadius.
        return around(majorRadius + minorRadius * std::cos(beta), angleOf(s), minorRadius * std::sin(beta));
      },
      [](float s, float t) { return glm::vec2(uOf(s), t); });
  return b;
}

MeshBuilder lockShape(float length, float width, float thickness, float bend, int segments, int rows) {
  MeshBuilder b;
  // Fullness is 0 at both ends, which closes the lock without caps. At t = 0.18 the root factor
  // reaches 1 and the taper is 0.82^0.8, about 0.85.
  b.sheet(
      segments, rows,
      [=](float s, float t) {
        // Rounded at the root, then thinning to a point.
        const float fullness = std::sin(0.5f * kPi * std::min(1.0f, t / 0.18f)) * std::pow(1.0f - t, 0.8f);
        const float theta = angleOf(s);
        // The bend grows with the square of t, so halfway up only a quarter of it shows and the
        // root stays put.
        return glm::vec3(0.5f * width * fullness * std::sin(theta), length * t,
                         -0.5f * thickness * fullness * std::cos(theta) + bend * t * t);
      },
      [](float s, float t) { return glm::vec2(uOf(s), t); });
  return b;
}

std::shared_ptr<engine::Mesh> box(const glm::vec3& size) { return boxShape(size).build("box"); }
std::shared_ptr<engine::Mesh> sphere(float radius, int segments, int rings) {
  return sphereShape(radius, segments, rings).build("sphere");
}
std::shared_ptr<engine::Mesh> cylinder(float radiusBottom, float radiusTop, float height, int segments) {
  return cylinderShape(radiusBottom, radiusTop, height, segments).build("cylinder");
}
std::shared_ptr<engine::Mesh> capsule(float radius, float height, int segments) {
  // The number of cap rings stays at capsuleShape's default.
  return capsuleShape(radius, height, segments).build("capsule");
}
std::shared_ptr<engine::Mesh> plane(float width, float depth, int divisions) {
  return planeShape(width, depth, divisions).build("plane");
}
std::shared_ptr<engine::Mesh> quad(float width, float height) { return quadShape(width, height).build("quad"); }
std::shared_ptr<engine::Mesh> torus(float majorRadius, float minorRadius, int segments, int sides) {
  return torusShape(majorRadius, minorRadius, segments, sides).build("torus");
}

}  // namespace assets
