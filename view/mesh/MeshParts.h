#pragma once
// The shapes every builder is made of. Each adds closed, outward-facing geometry (a quad only
// its front face) with flat normals, so neighbouring faces keep their hard edges.

#include "view/mesh/MeshBuilder.h"

namespace view::mesh {

// A triangle, front face counter-clockwise; its normal from the winding.
void addTriangle(Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 colour);
// A planar quad a b c d, counter-clockwise seen from its front.
void addQuad(Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 colour);
// An axis-aligned box from `lo` to `hi`, all six faces.
void addBox(Mesh& mesh, glm::vec3 lo, glm::vec3 hi, glm::vec4 colour);
// The unit box [-0.5, 0.5]^3 moved by `transform` (which must keep handedness).
void addBox(Mesh& mesh, const glm::mat4& transform, glm::vec4 colour);
// A closed cylinder along x from `centre` - half.. + half width, `sides` faces round.
void addCylinderX(Mesh& mesh, glm::vec3 centre, float radius, float halfWidth, int sides,
                  glm::vec4 colour);
// The same along y and along z.
void addCylinderY(Mesh& mesh, glm::vec3 centre, float radius, float halfHeight, int sides,
                  glm::vec4 colour);
void addCylinderZ(Mesh& mesh, glm::vec3 centre, float radius, float halfLength, int sides,
                  glm::vec4 colour);
// A closed prism along x from x0 to x1 whose cross-section is the convex polygon `zy`
// (points (z, y), either winding): cabins with sloped screens, wedges, ramps.
void addPrismX(Mesh& mesh, float x0, float x1, const std::vector<glm::vec2>& zy, glm::vec4 colour);
// A flat ring in the xz plane at height y, facing +y, between two radii.
void addRingY(Mesh& mesh, glm::vec3 centre, float inner, float outer, int sides, glm::vec4 colour);

} // namespace view::mesh
