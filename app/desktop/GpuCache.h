#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <GL/glcorearb.h>
#include <glm/glm.hpp>

#include "desktop/RenderCounts.h"

namespace engine {
class Mesh;
class RenderTexture;
class Texture;
}  // namespace engine

// The GL copies of the scene's meshes, textures and render targets: made on first use, kept
// up to date (a painted texture uploads only its changed rectangle) and freed once the scene
// has let go of the original.
class GpuCache {
public:
  // A mesh in GL buffers, with a sphere round it for culling.
  struct GpuMesh {
    GLuint vao = 0;              // vertex layout, instance attributes included
    GLuint vertexBuffer = 0;     // interleaved position, normal, uv, colour
    GLuint indexBuffer = 0;      // triangle list
    GLsizei indexCount = 0;      // indices drawn
    std::uint32_t version = 0;   // mesh version uploaded
    std::size_t vertexCount = 0; // vertices uploaded
    glm::vec3 boxMin{0.0f};      // corner of the mesh's box, mesh space
    glm::vec3 boxMax{0.0f};      // opposite corner
    glm::vec3 centre{0.0f};      // middle of the box
    float radius = 0.0f;         // half the box's diagonal
  };
  // A picture a camera draws into.
  struct GpuTarget {
    GLuint framebuffer = 0;  // where the camera draws
    GLuint colour = 0;       // the picture, sampled by materials and widgets
    GLuint depth = 0;        // depth buffer
    int width = 0;           // pixels
    int height = 0;          // pixels
    bool windowOrder = false;  // stored in the window's byte order (BGRA)
    std::uint32_t drawnVersion = UINT32_MAX;  // for video frames: the version last drawn
  };

  GpuCache() = default;
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // Points the instance attributes (locations 4..10) of a mesh's layout at `buffer`.
  using InstanceLayout = void (*)(GLuint buffer);
  void setInstanceLayout(InstanceLayout layout, GLuint instanceBuffer);

  // The GL copy of `mesh`, uploaded again when its version moved; null for an empty mesh.
  const GpuMesh* mesh(const std::shared_ptr<const engine::Mesh>& mesh);
  // The GL texture of `texture` with its latest changes uploaded; 0 for none.
  GLuint texture(const std::shared_ptr<engine::Texture>& texture);
  // The GL target of `target`, made again when its size changed; null for none. With
  // `windowOrder` its picture is stored in the window's byte order, so that a software GL
  // copies it to the window on its fast path; such a picture is only to be copied to the
  // window (that GL draws widgets sampling it wrongly, in blank tiles).
  GpuTarget* target(const std::shared_ptr<engine::RenderTexture>& target, bool windowOrder = false);
  // The picture of `target` if it has been made; 0 otherwise.
  GLuint targetPicture(const std::shared_ptr<engine::RenderTexture>& target) const;
  // Frees the copies whose originals are gone.
  void sweep();
  // This frame's GPU work so far; the renderer and the widget painter add theirs.
  RenderCounts& counts() { return counts_; }

private:
  template <class T, class G>
  struct Entry {
    std::weak_ptr<T> owner;  // the scene's original
    G gpu;                   // its GL copy
  };
  struct GpuTexture {
    GLuint id = 0;         // GL name
    bool dynamic = false;  // changed after its first upload: no mipmaps, rectangles only
  };

  // Copies the mesh's vertices and triangles into its GL buffers.
  void upload(const engine::Mesh& mesh, GpuMesh& gpu);
  // Frees a GL copy.
  static void release(GpuMesh& gpu);
  static void release(GpuTexture& gpu);
  static void release(GpuTarget& gpu);
  // Makes a picture with a depth buffer to draw into; false when the driver refuses it.
  static bool build(GpuTarget& gpu, int width, int height, int depthBits, bool windowOrder);

  std::unordered_map<const void*, Entry<const engine::Mesh, GpuMesh>> meshes_;       // by original
  std::unordered_map<const void*, Entry<engine::Texture, GpuTexture>> textures_;     // by original
  std::unordered_map<const void*, Entry<engine::RenderTexture, GpuTarget>> targets_;  // by original
  std::vector<float> scratch_;          // interleaved vertices being uploaded
  std::vector<glm::vec3> normals_;      // normals made for meshes that have none
  InstanceLayout instanceLayout_ = nullptr;  // sets the instance attributes of a new layout
  GLuint instanceBuffer_ = 0;           // per-instance matrices, shared by all meshes
  RenderCounts counts_;                 // this frame's GPU work
};
