#include "content/assets/HeadShape.h"

#include <cmath>
#include <initializer_list>

#include <glm/gtc/constants.hpp>

namespace assets {
namespace {

constexpr float kPi = glm::pi<float>();
constexpr float kFaceWeightU = 0.9f;    // how much more of u the face gets than the back (0..1)
constexpr float kFaceWeightV = 0.6f;    // how much more of v the face's latitudes get than the poles
constexpr float kHeadDepth = 1.04f;     // front-to-back stretch

// Texture u of a longitude in radians (monotonic, so no texel is used twice).
float uOfLongitude(float lon) { return 0.5f + (lon + kFaceWeightU * std::sin(lon)) / (2.0f * kPi); }
// Texture v of a latitude in radians.
float vOfLatitude(float lat) { return 0.5f + (lat + 0.5f * kFaceWeightV * std::sin(2.0f * lat)) / kPi; }

// Solves f(x) = target for an increasing f on [lo, hi].
template <class F>
float invert(F f, float target, float lo, float hi) {
  for (int k = 0; k < 40; ++k) {
    const float mid = 0.5f * (lo + hi);
    (f(mid) < target ? lo : hi) = mid;
  }
  return 0.5f * (lo + hi);
}

// A bump of height `h` (in radii) centred at (lat, lon) with angular widths in radians.
float bump(float lat, float lon, float h, float atLat, float atLon, float widthLat, float widthLon) {
  const float a = (lat - atLat) / widthLat, b = (lon - atLon) / widthLon;
  return h * std::exp(-(a * a + b * b));
}

// Head-local surface point at latitude and longitude in radians.
glm::vec3 surfaceAt(float lat, float lon) {
  const glm::vec3 dir(std::sin(lon) * std::cos(lat), std::sin(lat), -std::cos(lon) * std::cos(lat));
  // Egg: a little fuller over the crown than at the jaw.
  const float girth = 1.0f + 0.06f * std::sin(lat);
  const glm::vec3 egg(dir.x * girth, dir.y * kHeadStretchY, dir.z * girth * kHeadDepth);
  float lift = bump(lat, lon, 0.17f, -0.03f, 0.0f, 0.17f, 0.13f);  // nose
  lift += bump(lat, lon, 0.03f, -0.55f, 0.0f, 0.2f, 0.35f);         // chin
  for (const float side : {-1.0f, 1.0f}) lift += bump(lat, lon, 0.11f, 0.03f, side * 1.62f, 0.26f, 0.11f);  // ears
  return kHeadRadius * (egg + lift * dir);
}

}  // namespace

glm::vec3 headPosition(const HeadAngles& at) {
  return surfaceAt(glm::radians(glm::clamp(at.latitude, -90.0f, 90.0f)), glm::radians(at.longitude));
}

HeadPoint headSurface(const HeadAngles& at) {
  const float lon = glm::radians(at.longitude);
  const glm::vec3 p = headPosition(at);
  // The normal is taken just off the poles, where longitude still means something.
  const float lat = glm::radians(glm::clamp(at.latitude, -89.9f, 89.9f)), e = 1e-3f;
  const glm::vec3 dLat = surfaceAt(lat + e, lon) - surfaceAt(lat - e, lon);
  const glm::vec3 dLon = surfaceAt(lat, lon + e) - surfaceAt(lat, lon - e);
  return HeadPoint{p, glm::normalize(glm::cross(dLat, dLon))};
}

glm::vec2 headUv(const HeadAngles& at) {
  const float lon = std::remainder(at.longitude, 360.0f);  // the layout may say 260 for -100
  const glm::vec2 uv(uOfLongitude(glm::radians(lon)), vOfLatitude(glm::radians(at.latitude)));
  return glm::clamp(uv, glm::vec2(0.0f), glm::vec2(1.0f));
}

HeadAngles headAngles(const glm::vec2& uv) {
  const float u = glm::clamp(uv.x, 0.0f, 1.0f), v = glm::clamp(uv.y, 0.0f, 1.0f);
  const float lon = invert(uOfLongitude, u, -kPi, kPi);
  const float lat = invert(vOfLatitude, v, -0.5f * kPi, 0.5f * kPi);
  return HeadAngles{glm::degrees(lat), glm::degrees(lon)};
}

}  // namespace assets
