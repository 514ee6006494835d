#pragma once
#include <cstddef>
#include <cstdint>

#include <glm/gtc/type_ptr.hpp>

#include "desktop/Fingerprint.h"

struct ImDrawData;
class SceneLists;

// A fingerprint of everything a frame's picture is drawn from: the cameras and what they see
// (transforms, meshes, materials and their pictures), the widgets' draw lists, and whether
// anything plays by itself (particles, videos, screen transitions). Two frames with the same
// fingerprint draw the same picture, so the second need not be drawn.
class FrameSignature {
public:
  // The fingerprint of the frame about to be drawn; `moving` when something animates by itself.
  std::uint64_t of(const SceneLists& scene, const ImDrawData* widgets, int width, int height, bool& moving);

private:
  // Folds `bytes` bytes at `data` into the running hash.
  void add(const void* data, std::size_t bytes) { hash_.add(data, bytes); }
  // Folds `count` floats into the hash, rounded to a fine grid.
  void addRounded(const float* values, std::size_t count);
  // Folds a vector or matrix into the hash, rounded to a fine grid.
  template <class V>
  void addRounded(const V& v) {
    addRounded(glm::value_ptr(v), sizeof v / sizeof(float));
  }
  // Folds one value into the running hash.
  template <class T>
  void add(const T& value) {
    add(&value, sizeof value);
  }

  Fingerprint hash_;  // running hash of this frame
};
