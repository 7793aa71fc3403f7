#pragma once
// Geometric checks shared by the mesh tests: each returns an empty string when the mesh
// passes, or the first fault found, so a failing case names its triangle.

#include "view/mesh/MeshBuilder.h"

#include <string>

namespace view::mesh::test {

// Every index names a vertex, the count is whole triangles, no triangle has zero area.
std::string badIndices(const Mesh& m);
// Normals are unit length and agree with the triangle's winding (counter-clockwise front).
std::string badNormals(const Mesh& m);
// Triangles lying on a face of the mesh's bounds face out of the bounds.
std::string inwardOnBounds(const Mesh& m);
// The sum of the triangles' area vectors (zero for a closed surface), over their total area.
float openness(const Mesh& m);
// The signed volume enclosed (positive when the fronts face out).
float signedVolume(const Mesh& m);

} // namespace view::mesh::test
