/*
 * Holds the GLSL text of the desktop renderer's passes as string constants. The scene pair
 * switches its features by defines, and both stages need the same set: PER_PIXEL and DISSOLVE add
 * varyings that one stage writes and the other reads. The particle, sky and picture shaders carry
 * the prelude themselves and compile as they stand. The full-screen vertex stage makes its corners
 * from gl_VertexID, needs no attributes, and hands vUv to the sky and picture fragment stages.
 */
#include "desktop/ShaderSources.h"

namespace shaders {

// Per-vertex data at locations 0..3; each instance's model matrix at 4..7 and normal
// matrix at 8..10. Light is worked out by vertex over the dense meshes; with per-pixel
// lights the key light's highlight is found again per pixel.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;  // toward the key light
uniform vec3 uSkyColor;        // ambient from above
uniform vec3 uGroundColor;     // ambient from below
uniform vec3 uKeyDiffuse;      // key light on a matt surface of this material
uniform vec3 uKeySpecular;     // highlight strength of this material
uniform float uShininess;      // highlight sharpness of this material

out vec2 vUv;
out vec4 vShade;      // light times vertex colour; alpha: vertex alpha
out vec3 vSpecular;   // highlight by vertex (mirror: how much the glass itself shows)
#ifdef PER_PIXEL
out vec3 vNormal;
out vec3 vHalf;
#endif
#ifdef DISSOLVE
out vec3 vObject;
#endif

void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec3 n = normalize(aNormalMatrix * aNormal);
  vec3 view = normalize(uCameraPosition - world.xyz);
  vUv = aUv;
  vShade = aColor;
  vSpecular = vec3(0.0);
#ifdef LIT
  float facing = dot(n, uLightDirection);
  vec3 diffuse = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) + uKeyDiffuse * (facing * 0.5 + 0.5) * (facing * 0.5 + 0.5);
  vShade.rgb *= diffuse;
  vec3 h = normalize(view + uLightDirection);
  if (facing > 0.0) vSpecular = uKeySpecular * pow(max(dot(n, h), 0.0), uShininess);
#endif
#ifdef MIRROR
  vSpecular.x = 0.06 + 0.25 * pow(1.0 - abs(dot(n, view)), 3.0);
#endif
#ifdef PER_PIXEL
  vNormal = n;
  vHalf = view + uLightDirection;
#endif
#ifdef DISSOLVE
  vObject = aPosition;
#endif
  gl_Position = uViewProjection * world;
}
)";

// For MIRROR, vSpecular.x is a blend weight, 0.06 seen face on and 0.31 edge on. The dissolve
// noise stays below 1 since its weights add up to 1, so uDissolve 0 discards nothing and uDissolve
// 1, tested as 1.02, discards everything. The per-pixel highlight gives 1 at x = 1 and 0 at x = 0;
// with shininess 50, x = 0.9 gives 0.9 / 5.9, about 0.15. vNormal and vHalf are normalized again
// because interpolation shortens them. uMetal tints the highlight with the surface's colour.
const char* const kSceneFragment = R"(
in vec2 vUv;
in vec4 vShade;
in vec3 vSpecular;
#ifdef PER_PIXEL
in vec3 vNormal;
in vec3 vHalf;
#endif
#ifdef DISSOLVE
in vec3 vObject;
#endif

uniform vec3 uLightDirection;
uniform vec3 uKeySpecular;
uniform float uShininess;
uniform float uMetal;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform float uDissolve;       // 0 whole .. 1 gone
uniform vec4 uDissolveEdge;    // glow at the dissolving edge
uniform int uHasReflection;
uniform sampler2D uReflectionTex;
uniform vec2 uViewportOrigin;
uniform vec2 uViewportSize;

out vec4 fragColor;

#ifdef DISSOLVE
float hash(vec3 p) {
  p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(hash(i + vec3(0, 0, 0)), hash(i + vec3(1, 0, 0)), f.x),
                 mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                 mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
#endif

void main() {
#ifdef MIRROR
  vec2 screen = (gl_FragCoord.xy - uViewportOrigin) / uViewportSize;
  vec3 seen = uHasReflection == 1 ? texture(uReflectionTex, screen).rgb : vec3(0.62, 0.68, 0.74);
  fragColor = vec4(mix(seen * uColor.rgb, vec3(0.9, 0.95, 1.0), vSpecular.x), 1.0);
#else
  vec4 albedo = uColor * vec4(1.0, 1.0, 1.0, vShade.a);
#ifdef TEXTURED
  albedo *= texture(uMainTex, vUv);
#endif
  vec3 colour = albedo.rgb * vShade.rgb;
#ifdef DISSOLVE
  float n = noise(vObject * 14.0) * 0.65 + noise(vObject * 37.0) * 0.35;
  if (n < uDissolve * 1.02) discard;
  colour += uDissolveEdge.rgb * uDissolveEdge.a * (1.0 - smoothstep(0.0, 0.06, n - uDissolve));
#endif
#ifdef LIT
  vec3 specular = vSpecular;
#ifdef PER_PIXEL
  // The highlight with a cheap stand-in for pow(x, shininess).
  vec3 nn = normalize(vNormal);
#ifdef DISSOLVE
  if (!gl_FrontFacing) nn = -nn;
#endif
  float x = max(dot(nn, normalize(vHalf)), 0.0);
  specular = dot(nn, uLightDirection) > 0.0 ? uKeySpecular * (x / (uShininess - uShininess * x + x)) : vec3(0.0);
#endif
  colour += specular * mix(vec3(1.0), albedo.rgb, uMetal);
#endif
  fragColor = vec4(colour, albedo.a);
#endif
}
)";

// Both attributes must advance per instance, because gl_VertexID picks the corner and has to stay
// within 0..3; the corner order suits a triangle strip. The offset is added after uView, in camera
// space, which keeps the dot facing the camera. Size is the full width: 2 reaches one unit to each
// side of the centre.
const char* const kParticleVertex = SALON_GLSL_PRELUDE R"(
layout(location = 0) in vec4 aCentreSize;  // world centre, size
layout(location = 1) in vec4 aColor;

uniform mat4 uView;
uniform mat4 uProjection;

out vec2 vCorner;
out vec4 vColor;

void main() {
  vec2 corners[4] = vec2[4](vec2(-1, -1), vec2(1, -1), vec2(-1, 1), vec2(1, 1));
  vCorner = corners[gl_VertexID];
  vColor = aColor;
  vec4 centre = uView * vec4(aCentreSize.xyz, 1.0);
  gl_Position = uProjection * (centre + vec4(vCorner * aCentreSize.w * 0.5, 0.0, 0.0));
}
)";

// r is the squared distance from the middle, so r > 1 cuts the square down to a disc. Alpha
// reaches zero just at the rim, which hides the cut: half way out r is 0.25 and the alpha factor
// is still about 0.94.
const char* const kParticleFragment = SALON_GLSL_PRELUDE R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;

void main() {
  float r = dot(vCorner, vCorner);
  if (r > 1.0) discard;
  fragColor = vec4(vColor.rgb * (1.1 - 0.35 * r), vColor.a * (1.0 - r * r));
}
)";

// Four vertices of a strip over the whole target: a rectangle, which a software GL fills on
// its fast path.
const char* const kFullScreenVertex = SALON_GLSL_PRELUDE R"(
out vec2 vUv;

void main() {
  vec2 p = vec2(gl_VertexID & 1, gl_VertexID >> 1);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The lowest 30% of the target is plain horizon colour; above that it eases to the zenith at the
// top edge, an even mix at vUv.y = 0.65.
const char* const kSkyFragment = SALON_GLSL_PRELUDE R"(
in vec2 vUv;
uniform vec4 uHorizon;
uniform vec4 uZenith;
out vec4 fragColor;

void main() { fragColor = vec4(mix(uHorizon.rgb, uZenith.rgb, smoothstep(0.3, 1.0, vUv.y)), 1.0); }
)";

// A picture over the whole target: a video clip's frame, or the 3D picture over the window.
// Pictures are opaque, so it is copied whole; a plain copy is the software GL's fast path
// (there, one that sets alpha itself swaps red and blue).
const char* const kVideoFragment = SALON_GLSL_PRELUDE R"(
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;

void main() { fragColor = texture(uPicture, vUv); }
)";

}  // namespace shaders
