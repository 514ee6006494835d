#pragma once
#include <cstdint>

// What one frame asked of the GPU: draw calls, changes of GL state between them (programs,
// textures, layouts, targets, blending and culling), triangles drawn, bytes uploaded and
// pictures copied; and whether it started from the kept backdrop.
struct RenderCounts {
  std::uint64_t drawCalls = 0;     // glDraw* calls
  std::uint64_t stateChanges = 0;  // program, texture, layout, framebuffer and switch changes
  std::uint64_t triangles = 0;     // triangles sent, instances counted
  std::uint64_t uploadBytes = 0;   // bytes copied into GL buffers and textures
  std::uint64_t pictureCopies = 0;   // whole pictures copied on the GPU (the kept backdrop, in and out)
  std::uint64_t backdropReused = 0;  // frames the 3D picture started from the kept backdrop

  // Adds another frame's counts to these.
  RenderCounts& operator+=(const RenderCounts& o) {
    drawCalls += o.drawCalls;
    stateChanges += o.stateChanges;
    triangles += o.triangles;
    uploadBytes += o.uploadBytes;
    pictureCopies += o.pictureCopies;
    backdropReused += o.backdropReused;
    return *this;
  }
};
