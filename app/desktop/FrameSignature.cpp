/*
 * Hashes what a frame's picture is made from, so that two frames can be compared without drawing
 * them. The hash restarts for each frame and takes in the window size, cameras, meshes with their
 * materials, and the widgets' lists, in list order. Object addresses are part of it, so a value
 * has meaning only within one run.
 */
#include "desktop/FrameSignature.h"

#include <imgui.h>

#include <cmath>

#include "desktop/SceneLists.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Texture.h"

namespace {
// Poses, colours and material values count to a 4096th of a unit: a camera easing into place,
// or a dissolve easing out, comes to rest in the picture long before its numbers stop creeping.
constexpr double kGrid = 4096.0;
}  // namespace

// On this grid 0.5 becomes 2048, and 0.50001 gives the same, so the drift does not count.
// Infinite, NaN and very large values go in by their raw bits, because rounding them to an integer
// may have no defined result.
void FrameSignature::addRounded(const float* values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const float v = values[i];
    if (std::isfinite(v) && std::fabs(v) < 1e6f)
      add(std::int64_t(std::lround(double(v) * kGrid)));
    else
      add(v);
  }
}

std::uint64_t FrameSignature::of(const SceneLists& scene, const ImDrawData* widgets, int width, int height,
                                 bool& moving) {
  hash_ = Fingerprint{};
  // Particles, videos and transitions are not hashed below, so an equal fingerprint proves nothing
  // while this is true.
  moving = !scene.particles.empty() || !scene.videos.empty() || !scene.transitions.empty();
  add(width);
  add(height);
  add(scene.screenCovered);
  for (const engine::Camera* camera : scene.cameras) {
    add(camera);
    addRounded(camera->worldToCameraMatrix());
    addRounded(camera->projectionMatrix());
    addRounded(camera->backgroundColor);
    add(camera->cullingMask);
    add(camera->targetTexture.get());
  }
  for (const engine::MeshRenderer* r : scene.renderers) {
    const engine::GameObject& go = r->gameObject();
    add(r);
    add(r->enabled() && go.activeInHierarchy());
    add(go.layer());
    addRounded(go.transform().localToWorldMatrix());
    add(r->mesh.get());
    // The version catches a mesh edited in place, whose address stays the same.
    if (r->mesh) add(r->mesh->version);
    for (const auto& material : r->materials) {
      add(material.get());
      if (!material) continue;
      for (const auto& [name, colour] : material->colors()) addRounded(colour);
      for (const auto& [name, value] : material->floats()) addRounded(&value, 1);
      if (const auto texture = material->getTexture("_MainTex")) {
        add(texture.get());
        add(texture->version());
      }
      add(material->getRenderTexture("_MainTex").get());
      add(material->getRenderTexture("_ReflectionTex").get());
    }
  }
  if (widgets)
    for (int i = 0; i < widgets->CmdListsCount; ++i) {
      const ImDrawList* list = widgets->CmdLists[i];
      add(list->VtxBuffer.Data, std::size_t(list->VtxBuffer.Size) * sizeof(ImDrawVert));
      add(list->IdxBuffer.Data, std::size_t(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
      for (const ImDrawCmd& cmd : list->CmdBuffer) {
        add(cmd.ClipRect);
        add(cmd.GetTexID());
        add(cmd.ElemCount);
      }
    }
  return hash_.value();
}
