/*
 * Puts together the chair, the room, the mirror and the decor from simple solids and flat quads,
 * each built round its own centre and then moved into place. Small helpers turn a pair of corners
 * or end points into a placed box or bar. Parts are butted or pushed into each other rather than
 * joined, so moving one usually means moving its neighbours. The results are cached by name, and a
 * maker runs only when its mesh is first wanted.
 */
#include <initializer_list>

#include <glm/gtc/matrix_transform.hpp>

#include "content/assets/Meshes.h"

namespace assets {
namespace {

// Moves a part to `p`.
glm::mat4 at(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }

// Moves a part to `p` and turns it `degrees` round Y.
glm::mat4 turnedAt(const glm::vec3& p, float degrees) {
  // The turn applies before the move, so the part spins about its own centre and not the room's.
  return glm::rotate(at(p), glm::radians(degrees), glm::vec3(0, 1, 0));
}

// A box whose lowest corner is `from` and highest `to`.
void slab(MeshBuilder& b, const glm::vec3& from, const glm::vec3& to) { b.append(boxShape(to - from), at(0.5f * (from + to))); }

// A round bar from `from` to `to`.
void rod(MeshBuilder& b, const glm::vec3& from, const glm::vec3& to, float radius) {
  b.append(cylinderShape(radius, radius, glm::length(to - from), 10), alongSegment(from, to));
}

}  // namespace

std::shared_ptr<const engine::Mesh> salonChair() {
  return cachedMesh("salon_chair", [] {
    MeshBuilder b;
    // Heights stack up from the floor: plate 0 to 0.04, column 0.04 to 0.38, cover 0.30 to 0.40.
    // The cover reaches 1 cm into the seat and hides the column's end.
    b.append(cylinderShape(0.32f, 0.3f, 0.04f, 32), at({0, 0.02f, 0}));     // base plate
    b.append(cylinderShape(0.05f, 0.05f, 0.34f, 16), at({0, 0.21f, 0}));    // pump column
    b.append(cylinderShape(0.09f, 0.07f, 0.1f, 20), at({0, 0.35f, 0}));     // pump cover
    slab(b, {-0.28f, 0.39f, -0.26f}, {0.28f, kChairSeatHeight, 0.26f});     // seat
    // Starts 3 cm below the seat's top and 3 cm in front of its rear edge, so no gap shows between
    // them.
    slab(b, {-0.28f, 0.45f, 0.23f}, {0.28f, 1.12f, 0.31f});                 // back, behind the customer
    for (const float side : {-1.0f, 1.0f}) {
      // The top at 0.675 goes with the seated body: with its origin on the seat, the forearm's
      // underside runs from 0.67 at the elbow to 0.65 at the wrist, so the arm sinks in a little
      // instead of floating.
      slab(b, {side * 0.32f - 0.04f, 0.625f, -0.25f}, {side * 0.32f + 0.04f, 0.675f, 0.21f});  // armrest
      for (const float z : {-0.15f, 0.15f})                                                   // its posts
        slab(b, {side * 0.32f - 0.02f, kChairSeatHeight - 0.02f, z - 0.02f}, {side * 0.32f + 0.02f, 0.625f, z + 0.02f});
      // Both ends lie inside the seat and the footrest, which hide them.
      rod(b, {side * 0.2f, 0.4f, -0.2f}, {side * 0.2f, 0.1f, -0.47f}, 0.015f);  // footrest strut
    }
    slab(b, {-0.25f, 0.085f, -0.57f}, {0.25f, 0.115f, -0.43f});  // footrest
    return b;
  });
}

std::shared_ptr<const engine::Mesh> roomFloor() {
  return cachedMesh("room_floor", [] { return planeShape(kRoomWidth, kRoomDepth, 4); });
}

std::shared_ptr<const engine::Mesh> roomWalls() {
  return cachedMesh("room_walls", [] {
    MeshBuilder b;
    const float h = 0.5f * kRoomHeight;
    b.append(quadShape(kRoomWidth, kRoomHeight), at({0, h, 0.5f * kRoomDepth}));                    // back wall
    // An unturned quad faces -Z, as the back wall needs. Turning it -90 degrees makes it face +X
    // and 90 makes it face -X, so both side walls look inward.
    b.append(quadShape(kRoomDepth, kRoomHeight), turnedAt({-0.5f * kRoomWidth, h, 0}, -90.0f));     // left (-X)
    b.append(quadShape(kRoomDepth, kRoomHeight), turnedAt({0.5f * kRoomWidth, h, 0}, 90.0f));       // right (+X)
    return b;
  });
}

std::shared_ptr<const engine::Mesh> roomCeiling() {
  return cachedMesh("room_ceiling", [] {
    MeshBuilder b;
    // Half a turn round X points the upward plane down; it is a rotation, not a mirroring, so the
    // triangles keep their order.
    b.append(planeShape(kRoomWidth, kRoomDepth, 1),
             glm::rotate(at({0, kRoomHeight, 0}), glm::radians(180.0f), glm::vec3(1, 0, 0)));
    return b;
  });
}

std::shared_ptr<const engine::Mesh> mirrorFrame() {
  return cachedMesh("mirror_frame", [] {
    // The bars leave an opening of 0.8 - 2 * 0.06 = 0.68 by 1.1 - 2 * 0.06 = 0.98, the very size
    // of mirrorGlass; change them together.
    constexpr float w = 0.4f, h = 0.55f, bar = 0.06f, d = 0.02f;  // half sizes, bar width, half depth
    MeshBuilder b;
    slab(b, {-w, h - bar, -d}, {w, h, d});             // top
    slab(b, {-w, -h, -d}, {w, -h + bar, d});           // bottom
    slab(b, {-w, -h + bar, -d}, {-w + bar, h - bar, d});  // left
    slab(b, {w - bar, -h + bar, -d}, {w, h - bar, d});    // right
    slab(b, {-w, -h, d}, {w, h, d + 0.01f});           // backing board
    return b;
  });
}

std::shared_ptr<const engine::Mesh> mirrorGlass() {
  return cachedMesh("mirror_glass", [] {
    MeshBuilder b;
    // Lies 15 mm behind the frame's front and 25 mm before the backing board, given the same
    // origin as the frame.
    b.append(quadShape(0.68f, 0.98f), at({0, 0, -0.005f}));
    return b;
  });
}

std::shared_ptr<const engine::Mesh> sofa() {
  return cachedMesh("sofa", [] {
    MeshBuilder b;
    slab(b, {-0.9f, 0.06f, -0.42f}, {0.9f, 0.3f, 0.42f});  // base
    for (const float side : {-1.0f, 1.0f}) {
      // The corners are chosen per side because multiplying by `side` would swap lowest and
      // highest on the left. The cushions leave 4 cm between them and reach 2 cm into the arms.
      slab(b, {side > 0 ? 0.02f : -0.76f, 0.3f, -0.4f}, {side > 0 ? 0.76f : -0.02f, 0.44f, 0.22f});  // seat cushion
      slab(b, {side > 0 ? 0.74f : -0.9f, 0.3f, -0.42f}, {side > 0 ? 0.9f : -0.74f, 0.6f, 0.42f});    // arm
      for (const float z : {-0.35f, 0.35f})                                                            // legs
        b.append(cylinderShape(0.025f, 0.02f, 0.06f, 10), at({side * 0.82f, 0.03f, z}));
    }
    slab(b, {-0.9f, 0.3f, 0.22f}, {0.9f, 0.82f, 0.42f});  // back
    return b;
  });
}

std::shared_ptr<const engine::Mesh> lamp() {
  return cachedMesh("lamp", [] {
    MeshBuilder b;
    b.append(cylinderShape(0.16f, 0.15f, 0.03f, 24), at({0, 0.015f, 0}));  // foot
    // Runs from 0.03 to 1.45, ending 9 cm inside the shade.
    b.append(cylinderShape(0.015f, 0.015f, 1.42f, 10), at({0, 0.74f, 0}));  // pole
    b.append(cylinderShape(0.22f, 0.13f, 0.28f, 28), at({0, 1.5f, 0}));     // shade
    return b;
  });
}

std::shared_ptr<const engine::Mesh> ceilingLamp() {
  return cachedMesh("ceiling_lamp", [] {
    MeshBuilder b;
    b.append(cylinderShape(0.06f, 0.06f, 0.03f, 20), at({0, -0.015f, 0}));   // ceiling cup
    // Runs from the cup at -0.03 to -0.63, 2 cm inside the shade.
    b.append(cylinderShape(0.006f, 0.006f, 0.6f, 8), at({0, -0.33f, 0}));    // cord
    b.append(cylinderShape(0.24f, 0.05f, 0.22f, 28), at({0, -0.72f, 0}));    // shade
    b.append(sphereShape(0.06f, 16, 10), at({0, -0.8f, 0}));                  // bulb
    return b;
  });
}

std::shared_ptr<const engine::Mesh> ceilingFan() {
  return cachedMesh("ceiling_fan", [] {
    MeshBuilder b;
    b.append(cylinderShape(0.05f, 0.07f, 0.05f, 20), at({0, -0.025f, 0}));  // ceiling cup
    b.append(cylinderShape(0.012f, 0.012f, 0.3f, 10), at({0, -0.2f, 0}));  // rod
    b.append(cylinderShape(0.11f, 0.11f, 0.1f, 24), at({0, -0.4f, 0}));    // motor
    for (int k = 0; k < 4; ++k) {                                          // blades, pitched a little
      // Read from the blade outward: it is pitched about its own length, pushed 0.38 along X, then
      // turned round the motor. It spans 0.105 to 0.655 from the axis, so its root is 5 mm inside
      // the motor.
      const glm::mat4 spoke = turnedAt({0, -0.42f, 0}, 90.0f * float(k));
      b.append(boxShape({0.55f, 0.012f, 0.13f}),
               glm::rotate(glm::translate(spoke, glm::vec3(0.38f, 0, 0)), glm::radians(8.0f), glm::vec3(1, 0, 0)));
    }
    return b;
  });
}

std::shared_ptr<const engine::Mesh> carpet() {
  return cachedMesh("carpet", [] {
    MeshBuilder b;
    slab(b, {-1.0f, 0.0f, -0.7f}, {1.0f, 0.012f, 0.7f});
    return b;
  });
}

std::shared_ptr<const engine::Mesh> shelf() {
  return cachedMesh("shelf", [] {
    constexpr float w = 0.5f, d = 0.16f, top = 1.6f;  // half width, half depth, height
    MeshBuilder b;
    slab(b, {-w, 0, -d}, {-w + 0.03f, top, d});          // left side
    slab(b, {w - 0.03f, 0, -d}, {w, top, d});            // right side
    slab(b, {-w + 0.03f, 0, d - 0.015f}, {w - 0.03f, top, d});  // back panel
    // The last board starts at 1.575 so that its top is flush with the sides at 1.6. Boards stop
    // at the back panel's front face.
    for (const float y : {0.0f, 0.4f, 0.8f, 1.2f, top - 0.025f})  // boards
      slab(b, {-w + 0.03f, y, -d}, {w - 0.03f, y + 0.025f, d - 0.015f});
    return b;
  });
}

std::shared_ptr<const engine::Mesh> stickerQuad() {
  return cachedMesh("sticker", [] { return quadShape(0.3f, 0.3f); });
}

}  // namespace assets
