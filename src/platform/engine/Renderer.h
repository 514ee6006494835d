#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class Material;
class Mesh;

// Something a camera draws, with its materials (one per sub-mesh slot).
class Renderer : public Behaviour {
public:
  std::vector<std::shared_ptr<Material>> materials;  // slot 0 is the main material
  bool castShadows = true;                           // drawn into shadow maps

  std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials[0]; }
  void setMaterial(std::shared_ptr<Material> m);
  // The object is seen this frame (the front end sets it while drawing).
  bool isVisible = true;
};

// Draws a mesh with the object's transform.
class MeshRenderer : public Renderer {
public:
  std::shared_ptr<const Mesh> mesh;  // geometry drawn
};

}  // namespace engine
