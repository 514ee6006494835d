#include <initializer_list>

#include <glm/gtc/matrix_transform.hpp>

#include "content/assets/Meshes.h"

namespace assets {
namespace {

// Moves a part to `p`.
glm::mat4 at(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }

// Moves a part to `p` and stretches it by `s`.
glm::mat4 at(const glm::vec3& p, const glm::vec3& s) { return glm::scale(at(p), s); }

// Turns a part built along Y to lie along X, then moves it to `p`.
glm::mat4 acrossAt(const glm::vec3& p) {
  return glm::rotate(at(p), glm::radians(90.0f), glm::vec3(0, 0, 1));
}

// Makes a tool: its two meshes and the head's pivot.
ToolMeshes tool(const std::string& name, MeshBuilder (*handle)(), MeshBuilder (*head)(), const glm::vec3& pivot) {
  return ToolMeshes{cachedMesh(name + "_handle", handle), cachedMesh(name + "_head", head), pivot};
}

}  // namespace

ToolMeshes trimmer() {
  return tool(
      "trimmer",
      [] {
        MeshBuilder b;
        b.append(capsuleShape(0.016f, 0.14f, 20, 5), at({0, 0.105f, 0}, {1.15f, 1.0f, 0.8f}));  // body
        b.append(boxShape({0.012f, 0.02f, 0.006f}), at({0, 0.11f, -0.013f}));                   // switch, player's side
        return b;
      },
      [] {
        MeshBuilder b;
        b.append(boxShape({0.042f, 0.02f, 0.018f}), at({0, 0.022f, 0}));  // blade housing
        for (int k = 0; k < 9; ++k)                                        // comb teeth at the tip
          b.append(boxShape({0.0025f, 0.012f, 0.006f}), at({-0.018f + 0.0045f * float(k), 0.006f, 0.0f}));
        return b;
      },
      glm::vec3(0.0f));
}

ToolMeshes razor() {
  return tool(
      "razor",
      [] {
        MeshBuilder b;
        for (const float side : {-1.0f, 1.0f})  // the two scales, with room for the folded blade
          b.append(boxShape({0.003f, 0.12f, 0.018f}), at({side * 0.0035f, 0.135f, 0.002f}));
        b.append(cylinderShape(0.003f, 0.003f, 0.012f, 12), acrossAt({0, 0.075f, 0}));   // hinge pin
        b.append(cylinderShape(0.002f, 0.002f, 0.012f, 8), acrossAt({0, 0.19f, 0.002f}));  // tail rivet
        return b;
      },
      [] {
        MeshBuilder b;
        // Blade frame: hinge at the origin, blade down -Y to the tip, cutting edge toward +Z.
        b.append(boxShape({0.002f, 0.075f, 0.016f}), at({0, -0.0375f, 0.002f}));
        b.append(boxShape({0.002f, 0.01f, 0.008f}), at({0, 0.002f, -0.002f}));  // tang round the pin
        return b;
      },
      glm::vec3(0.0f, 0.075f, 0.0f));
}

ToolMeshes maskPaste() {
  return tool(
      "mask_paste",
      [] {
        MeshBuilder b;
        b.append(cylinderShape(0.006f, 0.008f, 0.15f, 16), at({0, 0.125f, 0}));  // handle
        b.append(sphereShape(0.008f, 12, 8), at({0, 0.2f, 0}));                   // rounded end
        return b;
      },
      [] {
        MeshBuilder b;
        b.append(capsuleShape(0.0175f, 0.06f, 20, 5), at({0, 0.03f, 0}, {1.0f, 1.0f, 0.12f}));  // flat paddle
        b.append(cylinderShape(0.004f, 0.006f, 0.02f, 12), at({0, 0.058f, 0}));               // neck into the handle
        return b;
      },
      glm::vec3(0.0f));
}

ToolMeshes colourBrush() {
  return tool(
      "colour_brush",
      [] {
        MeshBuilder b;
        b.append(latheShape({{0.0055f, 0.045f}, {0.007f, 0.07f}, {0.006f, 0.19f}, {0.004f, 0.198f}, {0.0f, 0.2f}}, 16));
        b.append(cylinderShape(0.0065f, 0.0058f, 0.02f, 16), at({0, 0.04f, 0}));  // ferrule
        return b;
      },
      [] {
        MeshBuilder b;
        // Bristles: a lock turned over so its root sits in the ferrule and its tip at the origin.
        b.append(lockShape(0.035f, 0.016f, 0.006f, 0.0f),
                 glm::rotate(at({0, 0.035f, 0}), glm::radians(180.0f), glm::vec3(1, 0, 0)));
        return b;
      },
      glm::vec3(0.0f));
}

ToolMeshes tattooMachine() {
  return tool(
      "tattoo_machine",
      [] {
        MeshBuilder b;
        b.append(cylinderShape(0.009f, 0.009f, 0.07f, 20), at({0, 0.055f, 0}));   // grip
        b.append(cylinderShape(0.005f, 0.005f, 0.04f, 12), at({0, 0.11f, 0}));    // tube
        b.append(boxShape({0.01f, 0.05f, 0.05f}), at({0, 0.14f, -0.02f}));        // frame
        for (const float side : {-1.0f, 1.0f})                                    // coils
          b.append(cylinderShape(0.007f, 0.007f, 0.03f, 16), at({side * 0.009f, 0.15f, -0.032f}));
        b.append(cylinderShape(0.003f, 0.003f, 0.012f, 8), at({0, 0.171f, -0.02f}));  // cable socket
        return b;
      },
      [] {
        MeshBuilder b;
        b.append(cylinderShape(0.0008f, 0.0045f, 0.02f, 12), at({0, 0.01f, 0}));  // needle tip, point at the origin
        return b;
      },
      glm::vec3(0.0f));
}

std::shared_ptr<const engine::Mesh> contactMarker() {
  return cachedMesh("contact_marker", [] {
    MeshBuilder b;
    // A thin ring about a finger's tip across, its hole showing the spot itself.
    b.append(torusShape(0.0075f, 0.0016f, 24, 6), glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0)));
    return b;
  });
}

}  // namespace assets
