#pragma once
#include <cstdint>

// What one frame asked of the GPU: draw calls, changes of GL state between them (programs,
// textures, layouts, targets, blending and culling), triangles drawn and bytes uploaded.
struct RenderCounts {
  std::uint64_t drawCalls = 0;     // glDraw* calls
  std::uint64_t stateChanges = 0;  // program, texture, layout, framebuffer and switch changes
  std::uint64_t triangles = 0;     // triangles sent, instances counted
  std::uint64_t uploadBytes = 0;   // bytes copied into GL buffers and textures

  // Adds another frame's counts to these.
  RenderCounts& operator+=(const RenderCounts& o) {
    drawCalls += o.drawCalls;
    stateChanges += o.stateChanges;
    triangles += o.triangles;
    uploadBytes += o.uploadBytes;
    return *this;
  }
};
