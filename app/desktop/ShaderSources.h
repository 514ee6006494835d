#pragma once

// The GLSL of the desktop renderer. It is GLSL 3.30 on the desktop and GLSL ES 3.00 in a
// browser's WebGL 2: the two differ only in the first lines, which every shader takes from here.
#ifdef __EMSCRIPTEN__
#define SALON_GLSL_VERSION "#version 300 es"
#define SALON_GLSL_PRELUDE SALON_GLSL_VERSION "\nprecision highp float;\nprecision highp int;\n"
#else
#define SALON_GLSL_VERSION "#version 330 core"
#define SALON_GLSL_PRELUDE SALON_GLSL_VERSION "\n"
#endif

namespace shaders {

// Meshes: lit ("Standard", with the dissolve of "_DissolveAmount"), "Unlit" and the mirror's
// glass, drawn in batches of the same mesh and material. Without their "#version" line: each
// variant puts it first with its defines (LIT, PER_PIXEL, TEXTURED, DISSOLVE, MIRROR).
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
// Particles as soft round dots facing the camera.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// A picture over the whole target: the sky, and the tutorial video's frames.
extern const char* const kFullScreenVertex;
extern const char* const kSkyFragment;
extern const char* const kVideoFragment;

}  // namespace shaders
