/*
 * Geometry checks shared by the mesh tests. The text checks return an empty string for a good
 * mesh, otherwise the first fault with its triangle number; the other two return a measure to
 * compare with a limit. Run badIndices first: the rest look up vertices without checking the
 * indices.
 */
#include "MeshChecks.h"

#include <cmath>
#include <sstream>

namespace view::mesh::test {

namespace {

// The area vector points out of the front given by the winding, and its length is the area:
// (0,0,0), (1,0,0), (0,1,0) gives (0,0,0.5).
struct Tri {
    glm::vec3 a, b, c;
    glm::vec3 area() const { return 0.5f * glm::cross(b - a, c - a); }
};

// Here i is a position in the index list, the first of three, not a triangle number.
Tri tri(const Mesh& m, std::size_t i) {
    return {m.vertices[m.indices[i]].position, m.vertices[m.indices[i + 1]].position,
            m.vertices[m.indices[i + 2]].position};
}

std::string at(std::size_t i, const std::string& what) {
    std::ostringstream out;
    out << "triangle " << i / 3 << ": " << what;
    return out.str();
}

} // namespace

std::string badIndices(const Mesh& m) {
    if (m.indices.empty())
        return "no triangles";
    if (m.indices.size() % 3 != 0)
        return "index count not a multiple of 3";
    // The range is checked for the whole list before tri() below uses any index. A bad index at
    // position 7 is reported from 6, as triangle 2.
    for (std::size_t i = 0; i < m.indices.size(); ++i)
        if (m.indices[i] >= m.vertices.size())
            return at(i - i % 3, "index out of range");
    for (std::size_t i = 0; i < m.indices.size(); i += 3)
        if (glm::length(tri(m, i).area()) < 1e-9f)
            return at(i, "zero area");
    return {};
}

std::string badNormals(const Mesh& m) {
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3 face = glm::normalize(tri(m, i).area());
        for (std::size_t k = 0; k < 3; ++k) {
            const glm::vec3 n = m.vertices[m.indices[i + k]].normal;
            if (std::abs(glm::length(n) - 1.f) > 1e-3f)
                return at(i, "normal not unit length");
            // A cosine of 0.99 lets a normal lean about 8 degrees from its face.
            if (glm::dot(n, face) < 0.99f)
                return at(i, "normal disagrees with the winding");
        }
    }
    return {};
}

std::string inwardOnBounds(const Mesh& m) {
    const Bounds b = boundsOf(m);
    const float eps = 1e-4f;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Tri t = tri(m, i);
        const glm::vec3 n = glm::normalize(t.area());
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-1.f, 1.f}) {
                const float plane = side > 0 ? b.max[axis] : b.min[axis];
                // Only triangles lying flat on a side of the bounds are judged; those inside or
                // slanting are passed over.
                const bool on = std::abs(t.a[axis] - plane) < eps &&
                                std::abs(t.b[axis] - plane) < eps &&
                                std::abs(t.c[axis] - plane) < eps;
                if (on && n[axis] * side < 0.f)
                    return at(i, "faces into the bounds on axis " + std::to_string(axis));
            }
    }
    return {};
}

// The ratio does not depend on size: a closed surface gives 0, a lone flat face 1, and a cube
// missing one face 1/5. An empty mesh gives 0.
float openness(const Mesh& m) {
    glm::vec3 sum{0.f};
    float total = 0.f;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3 a = tri(m, i).area();
        sum += a;
        total += glm::length(a);
    }
    return total > 0.f ? glm::length(sum) / total : 0.f;
}

float signedVolume(const Mesh& m) {
    // Against the bounds' centre, so large coordinates keep their precision.
    const glm::vec3 o = boundsOf(m).centre();
    double v = 0.0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Tri t = tri(m, i);
        // Sums signed tetrahedra from o to each triangle. On a closed mesh wound outwards this is
        // its volume, and reversed winding makes it negative.
        v += glm::dot(t.a - o, glm::cross(t.b - o, t.c - o)) / 6.0;
    }
    return static_cast<float>(v);
}

} // namespace view::mesh::test
