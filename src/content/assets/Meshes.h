#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "content/assets/HeadShape.h"
#include "content/assets/Primitives.h"

namespace engine {
class Mesh;
}

// The salon's shapes, made once and shared: treat them as read-only. Metres; +Y up.
// The customer sits facing -Z, toward the camera at negative Z (see HeadShape.h), so every
// model's front faces -Z too; its left (the customer's left) is +X.
namespace assets {

inline constexpr float kChairSeatHeight = 0.48f;   // top of the salon chair's seat above the floor
inline constexpr float kHairPieceLength = 0.06f;   // root to tip of a head hair lock
inline constexpr float kBeardPieceLength = 0.025f; // root to tip of a beard lock
inline constexpr float kRoomWidth = 6.0f;          // along X
inline constexpr float kRoomDepth = 5.0f;          // along Z
inline constexpr float kRoomHeight = 3.0f;         // floor to ceiling

// Where the head's centre sits in the body's frame.
glm::vec3 headCentreOnBody();

// One tool's parts in the tool's frame: the tip that touches the customer at the origin,
// the handle running up +Y, the working side facing +Z (toward the customer).
struct ToolMeshes {
  std::shared_ptr<const engine::Mesh> handle;  // the part the player holds (plastic, wood or metal)
  std::shared_ptr<const engine::Mesh> head;    // the working part (blade, paddle, bristles, needle)
  glm::vec3 headPivot{0.0f};                   // where the head's own origin sits in the tool frame
};

// The customer's head, centred on its origin, facing -Z; skin uv as in HeadShape.h. This fine,
// even sheet is the surface the tools touch and the pieces stand on.
std::shared_ptr<const engine::Mesh> head();
// The same surface and uv as it is drawn: a quarter of the triangles, their rows and columns
// crowded round the nose so that the face keeps its shape. The fine sheet has triangles of a
// few pixels on screen, and on a software GL those cost more than the pixels they cover.
std::shared_ptr<const engine::Mesh> headDrawn();
// Seated torso, neck, arms and legs; origin where the body rests on the seat.
std::shared_ptr<const engine::Mesh> body();
// A tapered lock of hair: root at the origin, growing up +Y, curling a little toward +Z;
// 3 cm wide across X. Stand +Y on the scalp's normal; scale Y to cut it shorter.
std::shared_ptr<const engine::Mesh> hairPiece();
// A beard lock: like a hair piece, shorter and wider.
std::shared_ptr<const engine::Mesh> beardPiece();
// A 7 cm patch of face mask: centre at the origin, facing +Y, its edges bending down to
// hug the head's curve; stand +Y on the skin's normal.
std::shared_ptr<const engine::Mesh> maskPatch();

// Hair trimmer: handle, and the blade head with its comb at the tip.
ToolMeshes trimmer();
// Straight razor: two handle scales, and the blade on its hinge at headPivot. The blade
// turns about its local X axis: 0 degrees is open (blade down to the tip), 180 folds it
// between the scales.
ToolMeshes razor();
// Mask paste spatula: wooden handle, flat paddle.
ToolMeshes maskPaste();
// Hair colour brush: handle with its ferrule, and the bristles.
ToolMeshes colourBrush();
// Tattoo machine: grip with frame and coils, and the needle tip.
ToolMeshes tattooMachine();
// The ring that marks where the tool in hand touches next: round the origin, facing -Z.
std::shared_ptr<const engine::Mesh> contactMarker();

// Salon chair facing -Z: origin on the floor under the seat, seat top at kChairSeatHeight.
std::shared_ptr<const engine::Mesh> salonChair();
// The room, kRoomWidth x kRoomDepth x kRoomHeight round the origin; the camera's side (-Z)
// is open. Each surface carries the whole texture.
// Floor at y = 0, facing up.
std::shared_ptr<const engine::Mesh> roomFloor();
// Walls behind (+Z) and at both sides, facing into the room.
std::shared_ptr<const engine::Mesh> roomWalls();
// Ceiling at kRoomHeight, facing down.
std::shared_ptr<const engine::Mesh> roomCeiling();
// Wall mirror's frame, 0.8 x 1.1 m, centred on its origin and facing -Z.
std::shared_ptr<const engine::Mesh> mirrorFrame();
// The mirror's glass, set just inside the frame.
std::shared_ptr<const engine::Mesh> mirrorGlass();
// Decor below stands on the floor at its origin and faces -Z.
// Two-seat sofa, 1.8 m wide.
std::shared_ptr<const engine::Mesh> sofa();
// Floor lamp with a shade, 1.64 m tall.
std::shared_ptr<const engine::Mesh> lamp();
// Pendant lamp: origin at its ceiling mount, a cord and a shade hanging 0.85 m down -Y.
std::shared_ptr<const engine::Mesh> ceilingLamp();
// Ceiling fan: origin at its ceiling mount, hanging down -Y; spin it round Y.
std::shared_ptr<const engine::Mesh> ceilingFan();
// Rug, 2 x 1.4 m, 12 mm thick.
std::shared_ptr<const engine::Mesh> carpet();
// Open bookcase, 1 m wide and 1.6 m tall.
std::shared_ptr<const engine::Mesh> shelf();
// A 30 cm square picture for walls and mirrors, facing -Z, uv 0..1.
std::shared_ptr<const engine::Mesh> stickerQuad();

}  // namespace assets
