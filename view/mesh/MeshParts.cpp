/*
 * Turns boxes, round solids, prisms and flat shapes into coloured triangles added to a mesh. The
 * shape functions only work out corner positions, the round ones through circle, and hand them on
 * face by face to addPolygon. That gives each face its own vertices and one flat normal taken from
 * the order of its points, so the winding decides both the visible side and the shading. Nothing
 * already in the mesh is changed, so shapes can be laid into one mesh one after another.
 */
#include "view/mesh/MeshParts.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace view::mesh {

namespace {

std::uint32_t push(Mesh& mesh, glm::vec3 p, glm::vec3 n, glm::vec4 c) {
    mesh.vertices.push_back({p, n, c});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// Points that run counter-clockwise as seen by a viewer give a normal toward that viewer. Points
// in one line give a zero cross product, and dividing by its length would put NaN in the vertices,
// so they get straight up instead.
glm::vec3 faceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    return len > 0.f ? n / len : glm::vec3(0.f, 1.f, 0.f);
}

// A convex planar polygon as a fan, with one flat normal.
void addPolygon(Mesh& mesh, const std::vector<glm::vec3>& points, glm::vec4 colour) {
    if (points.size() < 3)
        return;
    // Only the first three points set the normal, so they must not lie in one line, even if later
    // points span an area.
    const glm::vec3 n = faceNormal(points[0], points[1], points[2]);
    // Taken before the points go in, because the mesh may already hold other shapes and the
    // indices must start after them.
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const glm::vec3& p : points)
        push(mesh, p, n, colour);
    // n points make n - 2 triangles that all share the first point: a quad gives (0, 1, 2) and (0,
    // 2, 3), counted from `first`.
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i)
        mesh.indices.insert(mesh.indices.end(), {first, first + i, first + i + 1});
}

// Points round a circle in the plane of axes u and v (CCW seen from u x v).
std::vector<glm::vec3> circle(glm::vec3 centre, glm::vec3 u, glm::vec3 v, float r, int sides) {
    std::vector<glm::vec3> out;
    out.reserve(static_cast<std::size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        // The start point is not repeated at the end, so callers wrap round with % n. With 4 sides
        // the angles are 0, 90, 180 and 270 degrees; corners lie on the circle and the flat sides
        // cut inside it.
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        out.push_back(centre + r * (std::cos(a) * u + std::sin(a) * v));
    }
    return out;
}

// A closed cylinder round `axis` (a unit axis vector; u, v, axis right-handed).
void addCylinder(Mesh& mesh, glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec3 axis,
                 float radius, float half, int sides, glm::vec4 colour) {
    const std::vector<glm::vec3> top = circle(centre + half * axis, u, v, radius, sides);
    const std::vector<glm::vec3> bottom = circle(centre - half * axis, u, v, radius, sides);
    addPolygon(mesh, top, colour);
    // Reversed, because the same order that faces along +axis on the top would face into the
    // cylinder here.
    addPolygon(mesh, {bottom.rbegin(), bottom.rend()}, colour);
    const auto n = static_cast<std::size_t>(sides);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        addQuad(mesh, bottom[i], bottom[j], top[j], top[i], colour);
    }
}

} // namespace

void addTriangle(Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 colour) {
    addPolygon(mesh, {a, b, c}, colour);
}

void addQuad(Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 colour) {
    addPolygon(mesh, {a, b, c, d}, colour);
}

void addBox(Mesh& mesh, glm::vec3 lo, glm::vec3 hi, glm::vec4 colour) {
    // Bit-free corner order: 0 to 3 go round the lo.z face and 4 to 7 repeat them at hi.z. `lo`
    // must not exceed `hi` on an axis, or the faces turn inward.
    const glm::vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z},
                            {lo.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                            {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    addQuad(mesh, p[4], p[5], p[6], p[7], colour); // +z
    addQuad(mesh, p[1], p[0], p[3], p[2], colour); // -z
    addQuad(mesh, p[5], p[1], p[2], p[6], colour); // +x
    addQuad(mesh, p[0], p[4], p[7], p[3], colour); // -x
    addQuad(mesh, p[7], p[6], p[2], p[3], colour); // +y
    addQuad(mesh, p[0], p[1], p[5], p[4], colour); // -y
}

void addBox(Mesh& mesh, const glm::mat4& transform, glm::vec4 colour) {
    Mesh unit;
    addBox(unit, glm::vec3(-0.5f), glm::vec3(0.5f), colour);
    append(mesh, unit, transform);
}

void addCylinderX(Mesh& mesh, glm::vec3 centre, float radius, float halfWidth, int sides,
                  glm::vec4 colour) {
    // The axes are passed in cyclic order (y, z, x here) so that u x v is the axis; swapping u and
    // v would turn the cylinder inside out.
    addCylinder(mesh, centre, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, radius, halfWidth, sides, colour);
}

void addCylinderY(Mesh& mesh, glm::vec3 centre, float radius, float halfHeight, int sides,
                  glm::vec4 colour) {
    addCylinder(mesh, centre, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, radius, halfHeight, sides, colour);
}

void addCylinderZ(Mesh& mesh, glm::vec3 centre, float radius, float halfLength, int sides,
                  glm::vec4 colour) {
    addCylinder(mesh, centre, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, radius, halfLength, sides, colour);
}

void addPrismX(Mesh& mesh, float x0, float x1, const std::vector<glm::vec2>& zy, glm::vec4 colour) {
    const std::size_t n = zy.size();
    if (n < 3)
        return;
    // Seen from +x, z runs to the left: a profile counter-clockwise in (z, y) is clockwise
    // from there, so the +x cap takes it reversed.
    float area = 0.f;
    // The shoelace sum is twice the signed area, and only its sign matters: the unit square (0,0),
    // (1,0), (1,1), (0,1) gives 2, and the same points backwards give -2.
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = zy[i], b = zy[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    std::vector<glm::vec2> ring(zy);
    if (area < 0.f)
        ring.assign(zy.rbegin(), zy.rend()); // now counter-clockwise in (z, y)
    std::vector<glm::vec3> right, left;
    for (const glm::vec2& p : ring) {
        left.push_back({x0, p.y, p.x});
        right.push_back({x1, p.y, p.x});
    }
    addPolygon(mesh, left, colour);
    addPolygon(mesh, {right.rbegin(), right.rend()}, colour);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        // Starting from left[j] makes the side face outward for a counter-clockwise ring, provided
        // x0 is less than x1.
        addQuad(mesh, left[j], left[i], right[i], right[j], colour);
    }
}

void addRingY(Mesh& mesh, glm::vec3 centre, float inner, float outer, int sides, glm::vec4 colour) {
    const std::vector<glm::vec3> in = circle(centre, {0, 0, 1}, {1, 0, 0}, inner, sides);
    const std::vector<glm::vec3> out = circle(centre, {0, 0, 1}, {1, 0, 0}, outer, sides);
    const auto n = static_cast<std::size_t>(sides);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        if (inner <= 0.f) // a disc: no slivers at the centre
            addTriangle(mesh, centre, out[i], out[j], colour);
        else
            addQuad(mesh, in[i], out[i], out[j], in[j], colour);
    }
}

} // namespace view::mesh
