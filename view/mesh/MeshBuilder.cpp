/*
 * Measures a mesh's axis-aligned box and joins one mesh onto another, moving positions, normals
 * and winding through a transform.
 */
#include "view/mesh/MeshBuilder.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>

namespace view::mesh {

Bounds boundsOf(const Mesh& mesh) {
    if (mesh.vertices.empty())
        return {};
    // Starting from a real vertex keeps the origin out of the box of a mesh that lies away from
    // it.
    Bounds b{mesh.vertices.front().position, mesh.vertices.front().position};
    for (const Vertex& v : mesh.vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

void append(Mesh& dst, const Mesh& src, const glm::mat4& transform) {
    // Taken before dst grows: with 4 vertices already there, src index 0 becomes 4.
    const auto base = static_cast<std::uint32_t>(dst.vertices.size());
    // Keeps normals perpendicular under uneven scale: scaling x by 2 turns (1,1,0) into (0.5,1,0)
    // before normalizing. The transform must be invertible.
    const glm::mat3 normals = glm::inverseTranspose(glm::mat3(transform));
    // A mirroring transform turns the winding over; swap two corners to keep fronts outward.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.f;
    dst.vertices.reserve(dst.vertices.size() + src.vertices.size());
    for (const Vertex& v : src.vertices) {
        const glm::vec3 p = glm::vec3(transform * glm::vec4(v.position, 1.f));
        dst.vertices.push_back({p, glm::normalize(normals * v.normal), v.colour});
    }
    dst.indices.reserve(dst.indices.size() + src.indices.size());
    // An incomplete last triangle is dropped.
    for (std::size_t i = 0; i + 2 < src.indices.size(); i += 3) {
        const std::uint32_t a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
        if (mirrored)
            dst.indices.insert(dst.indices.end(), {base + a, base + c, base + b});
        else
            dst.indices.insert(dst.indices.end(), {base + a, base + b, base + c});
    }
}

} // namespace view::mesh
