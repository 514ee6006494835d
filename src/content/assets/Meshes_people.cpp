#include <cmath>
#include <initializer_list>

#include <glm/gtc/matrix_transform.hpp>

#include "content/assets/Meshes.h"

namespace assets {
namespace {

// Moves a part to `p`.
glm::mat4 at(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }

// Moves a part to `p` and stretches it by `s`.
glm::mat4 at(const glm::vec3& p, const glm::vec3& s) { return glm::scale(at(p), s); }

// A limb between two joints.
void limb(MeshBuilder& b, const glm::vec3& from, const glm::vec3& to, float radius) {
  b.append(capsuleShape(radius, glm::length(to - from) + 2.0f * radius, 16, 4), alongSegment(from, to));
}

// The place on the head at head sheet coordinates: s runs round from the back through the
// face (longitude +180 to -180) so the front faces out, t from under the chin to the crown.
HeadAngles headSheetAngles(float s, float t) { return HeadAngles{180.0f * t - 90.0f, 180.0f - 360.0f * s}; }

// Where a sheet coordinate c (0..1) falls on an axis from -half to half (radians) whose lines
// crowd round 0: the lines there are (1 + crowding) times as close as elsewhere, over a band
// about `width` wide. The axis is walked as y(x) = x + crowding * width * tanh(x / width),
// solved for x by Newton's steps.
float crowded(float c, float half, float crowding, float width) {
  const auto y = [&](float x) { return x + crowding * width * std::tanh(x / width); };
  const float target = y(half) * (2.0f * c - 1.0f);
  float x = target * half / y(half);
  for (int k = 0; k < 8; ++k) {
    const float sech = 1.0f / std::cosh(x / width);
    x -= (y(x) - target) / (1.0f + crowding * sech * sech);
  }
  return x;
}

// Like headSheetAngles, with the columns and rows crowded round the nose, so that a coarse
// sheet keeps its shape; the edges stay where they were, so the sheet still closes.
HeadAngles drawnSheetAngles(float s, float t) {
  constexpr float kPi = 3.14159265f;
  const float lon = crowded(1.0f - s, kPi, 1.0f, 0.2f);
  const float lat = crowded(t, 0.5f * kPi, 1.0f, 0.25f);
  return HeadAngles{glm::degrees(lat), glm::degrees(lon)};
}

// The head as a sheet of `columns` round by `rows` from chin to crown, placed by `angles`.
MeshBuilder headSheet(int columns, int rows, HeadAngles (*angles)(float, float)) {
  MeshBuilder b;
  b.sheet(
      columns, rows, [angles](float s, float t) { return headPosition(angles(s, t)); },
      [angles](float s, float t) { return headUv(angles(s, t)); });
  return b;
}

}  // namespace

glm::vec3 headCentreOnBody() { return {0.0f, 0.95f, 0.0f}; }

std::shared_ptr<const engine::Mesh> head() {
  return cachedMesh("head", [] { return headSheet(96, 64, headSheetAngles); });
}

std::shared_ptr<const engine::Mesh> headDrawn() {
  return cachedMesh("head_drawn", [] { return headSheet(48, 32, drawnSheetAngles); });
}

std::shared_ptr<const engine::Mesh> body() {
  return cachedMesh("body", [] {
    MeshBuilder b;
    b.append(capsuleShape(0.17f, 0.62f, 24, 6), at({0, 0.31f, 0}, {1.35f, 1.0f, 0.85f}));  // torso
    b.append(cylinderShape(0.07f, 0.065f, 0.24f, 16), at({0, 0.66f, 0}));                  // neck
    for (const float side : {-1.0f, 1.0f}) {
      const glm::vec3 shoulder(side * 0.24f, 0.52f, 0.0f), elbow(side * 0.27f, 0.24f, 0.0f);
      const glm::vec3 wrist(side * 0.28f, 0.22f, -0.28f);
      b.append(sphereShape(0.075f, 16, 10), at(shoulder - glm::vec3(side * 0.02f, 0, 0)));
      limb(b, shoulder, elbow, 0.06f);  // upper arm hanging down
      limb(b, elbow, wrist, 0.05f);     // forearm resting on the armrest
      b.append(sphereShape(0.055f, 12, 8), at(wrist + glm::vec3(0, 0, -0.04f), {0.8f, 0.6f, 1.0f}));  // hand
      const glm::vec3 hip(side * 0.1f, 0.06f, 0.0f), knee(side * 0.11f, 0.07f, -0.42f);
      const glm::vec3 ankle(side * 0.11f, -0.4f, -0.46f);
      limb(b, hip, knee, 0.08f);     // thigh along the seat
      limb(b, knee, ankle, 0.065f);  // shin down to the floor
      b.append(boxShape({0.1f, 0.06f, 0.2f}), at(ankle + glm::vec3(0, -0.04f, -0.06f)));  // foot
    }
    return b;
  });
}

// A lock is a few centimetres: 8 sides and 7 rings (96 triangles drawn) look the same on screen as
// 10 by 12 did, and a full head carries 75 locks, drawn again in the mirror.
constexpr int kLockSides = 8, kLockRings = 7;

std::shared_ptr<const engine::Mesh> hairPiece() {
  return cachedMesh("hair_piece",
                    [] { return lockShape(kHairPieceLength, 0.03f, 0.012f, 0.012f, kLockSides, kLockRings); });
}

std::shared_ptr<const engine::Mesh> beardPiece() {
  return cachedMesh("beard_piece",
                    [] { return lockShape(kBeardPieceLength, 0.035f, 0.015f, 0.004f, kLockSides, kLockRings); });
}

std::shared_ptr<const engine::Mesh> maskPatch() {
  return cachedMesh("mask_patch", [] {
    constexpr float size = 0.07f, lift = 0.002f;  // lift keeps the clay just off the skin
    MeshBuilder b;
    b.sheet(
        8, 8,
        [=](float s, float t) {
          const float x = (s - 0.5f) * size, z = (0.5f - t) * size;
          return glm::vec3(x, std::sqrt(kHeadRadius * kHeadRadius - x * x - z * z) - kHeadRadius + lift, z);
        },
        [](float s, float t) { return glm::vec2(s, 1.0f - t); });
    return b;
  });
}

}  // namespace assets
