#pragma once
#include <cstdint>
#include <vector>

// Which meshes of the screen's 3D picture can come from a kept picture instead of being drawn.
// Static meshes (the room, its decor, the customer's chair, body and head) that drew the same
// way for a few frames running, seen by a camera that did not move, are drawn once into a
// picture kept with its depth; later frames start from a copy of it in place of the clear and
// draw only the rest over it. Any change to what is in it, or to the view, and it is drawn
// afresh.
//
// A frame: begin(view), note() each static mesh the camera sees, decide(), then kept() per
// mesh. Meshes are told apart by a key (renderer and material) and compared by a print of
// everything they are drawn from.
class StillBackdrop {
public:
  // What the frame does with the kept picture.
  enum class Plan {
    kNone,   // draw everything; nothing is kept
    kKeep,   // draw the kept meshes first, keep the picture, then draw the rest
    kReuse,  // start from the kept picture and draw the rest
  };
  // The frames a mesh must stay unchanged before it is kept.
  static constexpr int kStillFrames = 2;

  // Starts a frame seen through `view` (a print of the camera, the clear and the lighting) into
  // a picture of `size` (a print of its size). A new size draws the kept picture again at once;
  // a new view waits for the meshes to rest through it.
  void begin(std::uint64_t view, std::uint64_t size);
  // Notes a static mesh the camera sees this frame.
  void note(const void* renderer, const void* material, std::uint64_t print);
  // Decides this frame's plan from the notes.
  Plan decide();
  // True when the mesh is in the kept picture (with kKeep: to be drawn into it).
  bool kept(const void* renderer, const void* material) const;
  // Forgets the kept picture (it could not be copied, or it was lost).
  void drop();

private:
  struct Key {
    const void* renderer = nullptr;
    const void* material = nullptr;
    bool operator<(const Key& o) const {
      return renderer != o.renderer ? renderer < o.renderer : material < o.material;
    }
    bool operator==(const Key& o) const { return renderer == o.renderer && material == o.material; }
  };
  struct Mesh {
    Key key;
    std::uint64_t print = 0;  // how it is drawn
    int still = 0;            // frames running it was drawn the same way
  };

  std::uint64_t view_ = 0;      // this frame's view
  std::uint64_t size_ = 0;      // this frame's picture size
  std::uint64_t lastView_ = 0;  // the frame before's
  bool seenBefore_ = false;     // a frame before this one was noted
  std::vector<Mesh> now_;       // this frame's static meshes, by key after decide()
  std::vector<Mesh> before_;    // the frame before's, by key
  std::vector<Mesh> kept_;      // what the kept picture holds, by key
  std::uint64_t keptView_ = 0;  // the view it was drawn through
  std::uint64_t keptSize_ = 0;  // the picture size it was drawn at
  bool haveKept_ = false;       // it holds a picture
};
