#pragma once

// The GLSL of the desktop renderer.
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
