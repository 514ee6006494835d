/*
 * Finds the GL copy of a mesh, texture or render target by the address of its original, and makes
 * or refreshes it on the way. Each entry also holds a weak pointer, because a new object can get
 * the address of one that is gone: an expired entry is freed and made afresh. Meshes go up whole,
 * textures by changed rectangle once they exist, and targets are rebuilt when their size or byte
 * order differs. Making, refreshing and freeing issue GL calls, so the GL context must be current
 * for them, in the destructor too.
 */
#include "desktop/GpuCache.h"

#include <algorithm>

#include "platform/engine/Mesh.h"
#include "platform/engine/Texture.h"

namespace {

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

// Smooth normals of a mesh that came without any.
void makeNormals(const engine::Mesh& mesh, std::vector<glm::vec3>& out) {
  const auto& v = *mesh.vertices;
  const auto& ix = *mesh.indices;
  out.assign(v.size(), glm::vec3(0.0f));
  for (std::size_t t = 0; t + 2 < ix.size(); t += 3) {
    if (ix[t] >= v.size() || ix[t + 1] >= v.size() || ix[t + 2] >= v.size()) continue;
    // The cross product is left at its full length, twice the triangle's area, so large triangles
    // weigh more in the normals of the vertices they share.
    const glm::vec3 n = glm::cross(v[ix[t + 1]] - v[ix[t]], v[ix[t + 2]] - v[ix[t]]);
    for (int k = 0; k < 3; ++k) out[ix[t + std::size_t(k)]] += n;
  }
  for (glm::vec3& n : out) {
    const float len = glm::length(n);
    // A vertex in no triangle, or whose normals cancel out, has length zero; it points up instead
    // of dividing by zero.
    n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
  }
}

}  // namespace

GpuCache::~GpuCache() {
  for (auto& [key, e] : meshes_) release(e.gpu);
  for (auto& [key, e] : textures_) release(e.gpu);
  for (auto& [key, e] : targets_) release(e.gpu);
}

// The layout is applied only when a vertex array is first made, so this has to come before the
// first call of mesh(); arrays made earlier keep what they had.
void GpuCache::setInstanceLayout(InstanceLayout layout, GLuint instanceBuffer) {
  instanceLayout_ = layout;
  instanceBuffer_ = instanceBuffer;
}

// The pointer returned leads into the map: adding other meshes leaves it valid, erasing this entry
// in sweep() or on an expired owner does not.
const GpuCache::GpuMesh* GpuCache::mesh(const std::shared_ptr<const engine::Mesh>& mesh) {
  if (!mesh || mesh->vertices->empty() || mesh->indices->empty()) return nullptr;
  auto it = meshes_.find(mesh.get());
  // The caller holds a live mesh, so an expired owner here means that its address belonged to an
  // earlier one.
  if (it != meshes_.end() && it->second.owner.expired()) {
    release(it->second.gpu);
    meshes_.erase(it);
    it = meshes_.end();
  }
  if (it == meshes_.end()) {
    it = meshes_.emplace(mesh.get(), Entry<const engine::Mesh, GpuMesh>{mesh, GpuMesh{}}).first;
    upload(*mesh, it->second.gpu);
  } else if (it->second.gpu.version != mesh->version || it->second.gpu.vertexCount != mesh->vertices->size()) {
    upload(*mesh, it->second.gpu);
  }
  // With no usable triangle the entry stays, marked with its version, so the mesh is not uploaded
  // again on every call.
  return it->second.gpu.indexCount > 0 ? &it->second.gpu : nullptr;
}

void GpuCache::upload(const engine::Mesh& mesh, GpuMesh& gpu) {
  const auto& v = *mesh.vertices;
  const std::vector<glm::vec3>* normals = &mesh.normals;
  // Normals count only if there is one per vertex; otherwise the whole set is computed into
  // normals_, a member so that its memory is reused.
  if (mesh.normals.size() != v.size()) {
    makeNormals(mesh, normals_);
    normals = &normals_;
  }
  scratch_.resize(v.size() * kFloatsPerVertex);
  for (std::size_t i = 0; i < v.size(); ++i) {
    float* o = &scratch_[i * kFloatsPerVertex];
    const glm::vec3 n = (*normals)[i];
    // Short uv or colour arrays are filled up with zero and white, so each vertex has all twelve
    // floats.
    const glm::vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0.0f);
    const glm::vec4 c = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
    o[0] = v[i].x, o[1] = v[i].y, o[2] = v[i].z;
    o[3] = n.x, o[4] = n.y, o[5] = n.z;
    o[6] = uv.x, o[7] = uv.y;
    o[8] = c.r, o[9] = c.g, o[10] = c.b, o[11] = c.a;
  }
  // Indices that point past the vertices would read outside the buffer: leave them out.
  std::vector<std::uint32_t> safe;
  const std::vector<std::uint32_t>* indices = mesh.indices.get();
  // Drops a trailing partial triangle: 8 indices give 8 / 3 * 3 = 6. The usual mesh passes both
  // checks and is uploaded straight from its own index array, without a copy.
  const std::size_t whole = indices->size() / 3 * 3;
  const bool inRange = std::all_of(indices->begin(), indices->begin() + long(whole),
                                   [&](std::uint32_t i) { return i < v.size(); });
  if (!inRange || whole != indices->size()) {
    for (std::size_t t = 0; t + 2 < indices->size(); t += 3)
      if ((*indices)[t] < v.size() && (*indices)[t + 1] < v.size() && (*indices)[t + 2] < v.size())
        safe.insert(safe.end(), {(*indices)[t], (*indices)[t + 1], (*indices)[t + 2]});
    indices = &safe;
  }

  // The vertex array remembers the attribute pointers and the buffers they were set with, so the
  // layout is set once and later uploads only replace the buffers' contents.
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    // A vertex takes 12 * 4 = 48 bytes, with the normal at byte 12, uv at 24 and colour at 32.
    // These offsets must follow the order in which scratch_ is filled above.
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    // Runs while the new vertex array is bound, so that the instance attributes are recorded in
    // it.
    if (instanceLayout_) instanceLayout_(instanceBuffer_);
  } else {
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  }
  // Bound again because the instance layout may have left another buffer bound to this target.
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices->size() * sizeof(std::uint32_t)), indices->data(),
               GL_STATIC_DRAW);
  // Unbound so that a later index buffer binding elsewhere does not change this mesh's vertex
  // array.
  glBindVertexArray(0);
  counts_.uploadBytes += scratch_.size() * sizeof(float) + indices->size() * sizeof(std::uint32_t);

  gpu.indexCount = GLsizei(indices->size());
  gpu.version = mesh.version;
  gpu.vertexCount = v.size();
  const glm::vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
  gpu.boxMin = lo;
  gpu.boxMax = hi;
  gpu.centre = (lo + hi) * 0.5f;
  // The sphere goes through the box's corners: a box from (0, 0, 0) to (2, 2, 1) has a diagonal of
  // 3, so a radius of 1.5 about (1, 1, 0.5).
  gpu.radius = glm::length(hi - lo) * 0.5f;
}

GLuint GpuCache::texture(const std::shared_ptr<engine::Texture>& texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return 0;
  auto it = textures_.find(texture.get());
  if (it != textures_.end() && it->second.owner.expired()) {
    release(it->second.gpu);
    textures_.erase(it);
    it = textures_.end();
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (it == textures_.end()) {
    GpuTexture gpu;
    glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->data());
    glGenerateMipmap(GL_TEXTURE_2D);
    counts_.uploadBytes += std::size_t(texture->width()) * std::size_t(texture->height()) * 4;
    // The whole picture has just gone up, so pending changes are dropped; left in place, they
    // would be sent again on the next call and cost the texture its mipmaps.
    texture->takeChanges();
    return textures_.emplace(texture.get(), Entry<engine::Texture, GpuTexture>{texture, gpu}).first->second.gpu.id;
  }
  GpuTexture& gpu = it->second.gpu;
  const engine::PixelRect changed = texture->takeChanges();
  if (changed.empty()) return gpu.id;
  // Only the changed rectangle goes up; a texture that changes stops using mipmaps.
  const int x0 = std::clamp(changed.x, 0, texture->width()), y0 = std::clamp(changed.y, 0, texture->height());
  // The far edge is clamped by itself, so an overhanging rectangle is cut rather than shifted: x
  // -3 and width 10 give columns 0 to 7, seven of them.
  const int x1 = std::clamp(changed.x + changed.width, 0, texture->width());
  const int y1 = std::clamp(changed.y + changed.height, 0, texture->height());
  if (x1 <= x0 || y1 <= y0) return gpu.id;
  glBindTexture(GL_TEXTURE_2D, gpu.id);
  // Only level 0 is updated below, so the smaller levels would still show the old picture; the
  // filter stops reading them for as long as this copy lives.
  if (!gpu.dynamic) {
    gpu.dynamic = true;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  // The source rows lie a full picture width apart, not a rectangle width. The start is counted in
  // pixels: at width 64, x0 8 and y0 2 it is 2 * 64 + 8 = 136.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, texture->width());
  glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                  texture->data() + std::size_t(y0) * std::size_t(texture->width()) + std::size_t(x0));
  // Back to the default, since other uploads would otherwise read their rows with this picture's
  // width.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  counts_.uploadBytes += std::size_t(x1 - x0) * std::size_t(y1 - y0) * 4;
  return gpu.id;
}

GpuCache::GpuTarget* GpuCache::target(const std::shared_ptr<engine::RenderTexture>& target, bool windowOrder) {
  if (!target) return nullptr;
  auto it = targets_.find(target.get());
  if (it != targets_.end() && it->second.owner.expired()) {
    release(it->second.gpu);
    targets_.erase(it);
    it = targets_.end();
  }
  const int width = std::clamp(target->width, 1, 4096), height = std::clamp(target->height, 1, 4096);
  if (it == targets_.end())
    it = targets_.emplace(target.get(), Entry<engine::RenderTexture, GpuTarget>{target, GpuTarget{}}).first;
  GpuTarget& gpu = it->second.gpu;
  if (gpu.framebuffer && gpu.width == width && gpu.height == height && gpu.windowOrder == windowOrder) return &gpu;
  // Frees nothing for a new entry. For an old one the GL names change while the GpuTarget's
  // address stays, so names copied from it earlier are dead.
  release(gpu);
  if (!build(gpu, width, height, target->depth, windowOrder)) {
    release(gpu);
    // No half-made target stays in the map, so targetPicture() gives 0 and the next call tries
    // again.
    targets_.erase(it);
    return nullptr;
  }
  return &gpu;
}

// Looks only and never builds, so a target that no camera has been given through target() yet
// yields 0.
GLuint GpuCache::targetPicture(const std::shared_ptr<engine::RenderTexture>& target) const {
  if (!target) return 0;
  const auto it = targets_.find(target.get());
  return it == targets_.end() || it->second.owner.expired() ? 0 : it->second.gpu.colour;
}

bool GpuCache::build(GpuTarget& gpu, int width, int height, int depthBits, bool windowOrder) {
  gpu.width = width;
  gpu.height = height;
  gpu.windowOrder = windowOrder;
  // Stands for no version drawn yet, so a rebuilt target does not pass for one that already holds
  // the current video frame.
  gpu.drawnVersion = UINT32_MAX;
  glGenTextures(1, &gpu.colour);
  glBindTexture(GL_TEXTURE_2D, gpu.colour);
  // The window's byte order comes with an unsized format given as BGRA.
  if (windowOrder) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  else glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter needs mipmaps; with only level 0 present the texture would be
  // incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &gpu.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, width, height);
  glGenFramebuffers(1, &gpu.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // A new picture starts clear rather than with whatever the memory held.
  if (ok) {
    // The viewport and clear colour stay as set here, and the framebuffer binding ends at 0, so
    // the caller has to set its own before drawing.
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

// Erasing gives the next iterator, which keeps the walk valid. Pointers got earlier from mesh() or
// target() for originals that are gone dangle after this.
void GpuCache::sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();)
    if (it->second.owner.expired()) {
      release(it->second.gpu);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  for (auto it = textures_.begin(); it != textures_.end();)
    if (it->second.owner.expired()) {
      release(it->second.gpu);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  for (auto it = targets_.begin(); it != targets_.end();)
    if (it->second.owner.expired()) {
      release(it->second.gpu);
      it = targets_.erase(it);
    } else {
      ++it;
    }
}

// Resetting the struct zeroes the names, so a second release does nothing; target() relies on that
// when a build fails after its first release.
void GpuCache::release(GpuMesh& gpu) {
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
  if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
  gpu = GpuMesh{};
}

void GpuCache::release(GpuTexture& gpu) {
  if (gpu.id) glDeleteTextures(1, &gpu.id);
  gpu = GpuTexture{};
}

void GpuCache::release(GpuTarget& gpu) {
  if (gpu.framebuffer) glDeleteFramebuffers(1, &gpu.framebuffer);
  if (gpu.colour) glDeleteTextures(1, &gpu.colour);
  if (gpu.depth) glDeleteRenderbuffers(1, &gpu.depth);
  gpu = GpuTarget{};
}
