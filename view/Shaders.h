#pragma once
// The GLSL ES 3.00 programs of the passes (the same text runs on Mesa, WebGL 2 and a phone).

namespace view::shaders {

// The world's meshes, instanced: lit by the sun and the sky, shadowed, fogged, patterned by
// surface (facades, lane markings, water). Also the depth-only shadow pass, by uShadowPass.
extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
// The shadow pass writes depth only.
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Camera-facing quads (particles) and world-space triangles (tracers), coloured.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// The interface: window-pixel triangles, a texture times a colour.
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

} // namespace view::shaders
