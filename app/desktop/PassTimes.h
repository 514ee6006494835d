#pragma once
#include <array>
#include <chrono>
#include <iosfwd>

// Where a benchmark frame's time goes, pass by pass: each lap waits for the GL work queued so
// far to finish and books the time since the last lap to one pass. Waiting between passes
// costs the frame some of its overlap, so this is for finding the expensive pass, not for the
// frame figures; it is off unless asked for.
class PassTimes {
public:
  // The parts of a frame, in drawing order: the scene walk, the widgets' layout and the video
  // frames; the screen camera's culling up to its mirror; the mirror's reflection; clearing or
  // the copy of the kept backdrop (and what culling is left); solid and see-through meshes;
  // particles; the stretch of a smaller 3D picture over the screen; the widgets; the swap.
  enum Pass { kLayout, kCulling, kMirror, kClear, kSolid, kBlended, kParticles, kStretch, kWidgets, kPresent, kPasses };

  // Turns the laps on; off, they do nothing.
  void enable() { on_ = true; }
  // Starts a frame's laps; those of a frame that is not `counted` book nothing.
  void begin(bool counted);
  // Waits for the GL work so far and books the time since the last lap to `pass`.
  void lap(Pass pass);
  // Counts a frame measured.
  void endFrame() { frames_ += on_ && counted_ ? 1 : 0; }
  // Prints the mean milliseconds per frame of each pass; nothing when off.
  void print(std::ostream& out) const;

private:
  bool on_ = false;                                   // laps wait and book
  bool counted_ = false;                              // this frame's laps book
  std::chrono::steady_clock::time_point last_;        // end of the last lap
  std::array<double, kPasses> seconds_{};             // booked per pass, all frames
  int frames_ = 0;                                    // frames measured
};
