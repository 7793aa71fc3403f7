#include "view/mesh/MeshBuilder.h"
#include "view/mesh/MeshParts.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace view::mesh {

namespace {

constexpr float sameSpot = 0.05f; // endpoints closer than this are one junction

// A flat-topped box along the direction `along` (unit, horizontal): `across` and `length`
// measured from `centre`, from y0 to y1.
void addStrip(Mesh& m, glm::vec3 centre, glm::vec3 along, float across, float length, float y0,
              float y1, glm::vec4 colour) {
    const glm::vec3 up{0, 1, 0}, side = glm::cross(up, along);
    glm::mat4 t(1.f);
    t[0] = glm::vec4(side * across, 0.f);
    t[1] = glm::vec4(up * (y1 - y0), 0.f);
    t[2] = glm::vec4(along * length, 0.f);
    t[3] = glm::vec4(centre.x, (y0 + y1) * 0.5f, centre.z, 1.f);
    addBox(m, t, colour);
}

// A flat quad facing up, centred, along `along`.
void addFlat(Mesh& m, glm::vec3 centre, glm::vec3 along, float across, float length, float y,
             glm::vec4 colour) {
    const glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), along);
    const glm::vec3 c{centre.x, y, centre.z}, a = along * (length * 0.5f),
                                              s = side * (across * 0.5f);
    addQuad(m, c - s + a, c + s + a, c + s - a, c - s - a, colour);
}

struct Junction {
    glm::vec3 at;
    std::vector<glm::vec3> ways; // unit directions of the streets leaving it
    float width = 0.f;
};

int junctionOf(std::vector<Junction>& js, glm::vec3 p) {
    for (std::size_t i = 0; i < js.size(); ++i)
        if (glm::distance(js[i].at, p) < sameSpot)
            return static_cast<int>(i);
    js.push_back({p, {}, 0.f});
    return static_cast<int>(js.size() - 1);
}

struct Street {
    int from, to;
    float width;
};

// The pavement with its kerb stone along the roadway's edge, from `t0` to `t1` along a street.
void addPavement(Mesh& m, glm::vec3 start, glm::vec3 along, float t0, float t1, float offset,
                 float y, const RoadStyle& s) {
    if (t1 <= t0)
        return;
    const glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), along);
    const float sign = offset < 0.f ? -1.f : 1.f, inner = std::abs(offset);
    const float kerb = std::min(s.kerbWidth, s.pavementWidth);
    const glm::vec3 mid = start + along * ((t0 + t1) * 0.5f);
    addStrip(m, mid + side * (sign * (inner + kerb * 0.5f)), along, kerb, t1 - t0, y,
             y + s.kerbHeight, s.kerb);
    const float rest = s.pavementWidth - kerb;
    if (rest > 0.f)
        addFlat(m, mid + side * (sign * (inner + kerb + rest * 0.5f)), along, rest, t1 - t0,
                y + s.pavementRise, s.pavement);
}

void addCentreLine(Mesh& m, glm::vec3 start, glm::vec3 along, float t0, float t1, float y,
                   const RoadStyle& s) {
    const float dash = std::max(s.dashLength, 0.1f);
    for (float t = t0; t + dash <= t1; t += 2.f * dash)
        addFlat(m, start + along * (t + dash * 0.5f), along, s.markingWidth, dash, y, s.marking);
}

// A junction: its roadway square, pavement in the four corners and along each side no street
// leaves by, kerb stones round the corners where a street opens beside them.
void addJunction(Mesh& m, const Junction& j, float y, const RoadStyle& s) {
    const glm::vec3 u = j.ways.front(), v = glm::cross(glm::vec3(0, 1, 0), u);
    const float road = j.width - 2.f * s.pavementWidth;
    const float kerb = std::min(s.kerbWidth, s.pavementWidth);
    auto open = [&](glm::vec3 dir) {
        return std::any_of(j.ways.begin(), j.ways.end(),
                           [&](glm::vec3 w) { return glm::dot(w, dir) > 0.5f; });
    };
    // Asphalt in the middle and across the mouth of each street out to where its own begins;
    // nothing under the pavements, so no two surfaces lie a hair apart.
    addFlat(m, j.at, u, road, road, y, s.asphalt);
    for (const glm::vec3& dir : {u, -u, v, -v})
        if (open(dir))
            addFlat(m, j.at + dir * (road * 0.5f + s.pavementWidth * 0.5f), dir, road,
                    s.pavementWidth, y, s.asphalt);
    const float corner = road * 0.5f + s.pavementWidth * 0.5f;
    const float edge = road * 0.5f + kerb * 0.5f;
    for (float a : {-1.f, 1.f})
        for (float b : {-1.f, 1.f}) {
            addFlat(m, j.at + u * (a * corner) + v * (b * corner), u, s.pavementWidth,
                    s.pavementWidth, y + s.pavementRise, s.pavement);
            if (open(u * a)) // the kerb turns the corner into the street along u
                addStrip(m, j.at + u * (a * corner) + v * (b * edge), u, kerb, s.pavementWidth, y,
                         y + s.kerbHeight, s.kerb);
            if (open(v * b))
                addStrip(m, j.at + u * (a * edge) + v * (b * corner), u, s.pavementWidth, kerb, y,
                         y + s.kerbHeight, s.kerb);
        }
    for (const glm::vec3& dir : {u, -u, v, -v})
        if (!open(dir)) // the street's pavement runs on across the end, kerb toward the middle
            addPavement(m, j.at, glm::cross(dir, glm::vec3(0, 1, 0)), -road * 0.5f, road * 0.5f,
                        road * 0.5f, y, s);
}

} // namespace

std::vector<RoadSegment> roadSegments(const std::vector<glm::vec3>& points,
                                      const std::vector<std::pair<int, int>>& lanes, float width) {
    std::vector<RoadSegment> out;
    const auto count = static_cast<int>(points.size());
    for (const auto& [from, to] : lanes)
        if (from >= 0 && to >= 0 && from < count && to < count)
            out.push_back({points[static_cast<std::size_t>(from)],
                           points[static_cast<std::size_t>(to)], width});
    return out;
}

Mesh roadMesh(const std::vector<RoadSegment>& segments, const RoadStyle& s) {
    Mesh m;
    std::vector<Junction> junctions;
    std::vector<Street> streets;
    std::map<std::pair<int, int>, bool> seen;
    for (const RoadSegment& seg : segments) {
        const glm::vec3 d{seg.to.x - seg.from.x, 0.f, seg.to.z - seg.from.z};
        if (glm::length(d) < sameSpot || seg.width <= 2.f * s.pavementWidth)
            continue;
        const int a = junctionOf(junctions, seg.from), b = junctionOf(junctions, seg.to);
        if (!seen.emplace(std::minmax(a, b), true).second)
            continue; // the lane the other way
        streets.push_back({a, b, seg.width});
        const glm::vec3 dir = glm::normalize(d);
        junctions[static_cast<std::size_t>(a)].ways.push_back(dir);
        junctions[static_cast<std::size_t>(b)].ways.push_back(-dir);
        for (int k : {a, b})
            junctions[static_cast<std::size_t>(k)].width =
                std::max(junctions[static_cast<std::size_t>(k)].width, seg.width);
    }
    for (const Street& st : streets) {
        const Junction& a = junctions[static_cast<std::size_t>(st.from)];
        const Junction& b = junctions[static_cast<std::size_t>(st.to)];
        const float y = (a.at.y + b.at.y) * 0.5f + s.lift;
        const glm::vec3 d{b.at.x - a.at.x, 0.f, b.at.z - a.at.z};
        const float length = glm::length(d);
        const glm::vec3 along = d / length;
        const float road = st.width - 2.f * s.pavementWidth;
        // Streets meeting at a junction stop at its edge; a dead end runs to its point.
        const float t0 = a.ways.size() > 1 ? a.width * 0.5f : 0.f;
        const float t1 = length - (b.ways.size() > 1 ? b.width * 0.5f : 0.f);
        if (t1 - t0 < sameSpot)
            continue; // a spur no longer than its junction's square (which paves it)
        addFlat(m, a.at + along * ((t0 + t1) * 0.5f), along, road, t1 - t0, y, s.asphalt);
        addCentreLine(m, a.at, along, t0 + 1.f, t1 - 1.f, y + 0.01f, s);
        for (float side : {-1.f, 1.f})
            addPavement(m, a.at, along, t0, t1, side * road * 0.5f, y, s);
    }
    for (const Junction& j : junctions)
        if (j.ways.size() > 1)
            addJunction(m, j, j.at.y + s.lift, s);
    return m;
}

Mesh crossingMesh(glm::vec3 size, const RoadStyle& s) {
    Mesh m;
    constexpr float stripe = 0.5f; // and as wide a gap
    const float road = size.x - 2.f * s.pavementWidth;
    if (road < stripe || size.z <= 0.f)
        return m;
    const int n = static_cast<int>((road + stripe) / (2.f * stripe));
    const float first = -(static_cast<float>(n) * 2.f - 1.f) * stripe * 0.5f + stripe * 0.5f;
    for (int i = 0; i < n; ++i)
        addFlat(m, {first + static_cast<float>(i) * 2.f * stripe, 0.f, 0.f}, {0, 0, 1}, stripe,
                size.z, s.lift + 0.01f, s.marking);
    return m;
}

Mesh helipadMesh(glm::vec3 size, glm::vec4 pad, glm::vec4 marking) {
    Mesh m;
    const glm::vec3 h = glm::max(size, glm::vec3(0.f)) * 0.5f;
    addQuad(m, {-h.x, 0, h.z}, {h.x, 0, h.z}, {h.x, 0, -h.z}, {-h.x, 0, -h.z}, pad);
    const float r = std::min(h.x, h.z) * 0.8f, line = std::max(r * 0.06f, 0.1f);
    if (r <= line)
        return m;
    addRingY(m, {0.f, 0.01f, 0.f}, r - line, r, 32, marking);
    // The H, read from the south: two uprights along z and the bar between them.
    const float tall = r * 0.9f, apart = r * 0.35f;
    for (float side : {-1.f, 1.f})
        addFlat(m, {side * apart, 0.f, 0.f}, {0, 0, 1}, line * 1.5f, tall, 0.01f, marking);
    addFlat(m, {0.f, 0.f, 0.f}, {1, 0, 0}, line * 1.5f, 2.f * apart, 0.012f, marking);
    return m;
}

Mesh groundTileMesh(glm::vec3 size, glm::vec4 colour) {
    Mesh m;
    const glm::vec3 h = glm::max(size, glm::vec3(0.f)) * 0.5f;
    if (h.y <= 0.f)
        addQuad(m, {-h.x, 0, h.z}, {h.x, 0, h.z}, {h.x, 0, -h.z}, {-h.x, 0, -h.z}, colour);
    else
        addBox(m, -h, h, colour);
    return m;
}

Mesh treeMesh(glm::vec3 size, const ParkStyle& s, float crownDiameter) {
    Mesh m;
    const glm::vec3 h = glm::max(size, glm::vec3(0.01f)) * 0.5f;
    const float footprint = std::min(h.x, h.z);
    const bool spread = crownDiameter * 0.5f > footprint;
    const float crownR = spread ? crownDiameter * 0.5f : footprint;
    const float trunkR = spread ? footprint : crownR * 0.3f;
    const float crownFoot = -h.y + size.y * (spread ? 0.5f : 0.4f);
    addCylinderY(m, {0.f, (-h.y + crownFoot) * 0.5f, 0.f}, trunkR, (crownFoot + h.y) * 0.5f, 8,
                 s.trunk);
    // Two stacked tiers of leaves, the upper one narrower, up to the top of the box.
    const float tier = (h.y - crownFoot) * 0.5f;
    addCylinderY(m, {0.f, crownFoot + tier * 0.5f, 0.f}, crownR, tier * 0.5f, 8, s.leaves);
    addCylinderY(m, {0.f, crownFoot + tier * 1.5f, 0.f}, crownR * 0.7f, tier * 0.5f, 8,
                 glm::vec4(glm::vec3(s.leaves) * 1.15f, s.leaves.a));
    return m;
}

Mesh parkMesh(glm::vec3 size, const ParkStyle& s) {
    Mesh m;
    const glm::vec3 h = glm::max(size, glm::vec3(0.01f)) * 0.5f;
    const float y = -h.y;
    addQuad(m, {-h.x, y, h.z}, {h.x, y, h.z}, {h.x, y, -h.z}, {-h.x, y, -h.z}, s.lawn);
    // Two paths crossing in the middle, a hair above the lawn.
    addFlat(m, {0, 0, 0}, {0, 0, 1}, s.pathWidth, size.z, y + 0.01f, s.path);
    addFlat(m, {0, 0, 0}, {1, 0, 0}, s.pathWidth, size.x, y + 0.012f, s.path);
    // Trees on a grid over the four lawns, clear of the paths.
    const int n = std::max(s.treesPerSide, 1);
    const float crown = std::min(
        {4.f, size.x / (2.f * static_cast<float>(n)), size.z / (2.f * static_cast<float>(n))});
    const glm::vec3 treeSize{crown, size.y, crown};
    const Mesh tree = treeMesh(treeSize, s);
    for (int i = 0; i < 2 * n; ++i)
        for (int k = 0; k < 2 * n; ++k) {
            const float x = -h.x + (static_cast<float>(i) + 0.5f) * size.x / (2.f * n);
            const float z = -h.z + (static_cast<float>(k) + 0.5f) * size.z / (2.f * n);
            if (std::abs(x) < s.pathWidth + crown * 0.5f ||
                std::abs(z) < s.pathWidth + crown * 0.5f)
                continue;
            if ((i + k) % 2 == 1)
                continue; // every other spot, a checkerboard of trees
            glm::mat4 t(1.f);
            t[3] = glm::vec4(x, 0.f, z, 1.f);
            append(m, tree, t);
        }
    if (m.vertices.size() < 12) { // too small for trees: the box's top still counts as reached
        Mesh pole;
        addBox(pole, {-0.01f, y, -0.01f}, {0.01f, h.y, 0.01f}, s.trunk);
        append(m, pole);
    }
    return m;
}

Mesh waterMesh(glm::vec3 size, glm::vec4 colour, float cell) {
    Mesh m;
    const glm::vec3 h = glm::max(size, glm::vec3(0.f)) * 0.5f;
    cell = std::max(cell, 0.5f);
    const int nx = std::max(1, static_cast<int>(std::ceil(size.x / cell)));
    const int nz = std::max(1, static_cast<int>(std::ceil(size.z / cell)));
    // The surface as a grid of shared vertices, so a shader's ripple keeps it whole.
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    for (int k = 0; k <= nz; ++k)
        for (int i = 0; i <= nx; ++i) {
            const float x = -h.x + size.x * static_cast<float>(i) / static_cast<float>(nx);
            const float z = -h.z + size.z * static_cast<float>(k) / static_cast<float>(nz);
            m.vertices.push_back({{x, h.y, z}, {0, 1, 0}, colour});
        }
    const auto row = static_cast<std::uint32_t>(nx + 1);
    for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(nz); ++k)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(nx); ++i) {
            const std::uint32_t a = first + k * row + i, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
        }
    if (h.y > 0.f) { // the sides and bottom, darker, when the water has a depth
        const glm::vec4 deep{glm::vec3(colour) * 0.6f, colour.a};
        Mesh body;
        addBox(body, -h, {h.x, h.y, h.z}, deep);
        // All but the top face (the fifth of addBox's six).
        for (std::size_t f = 0; f < 6; ++f) {
            if (f == 4)
                continue;
            const auto base = static_cast<std::uint32_t>(m.vertices.size());
            for (std::size_t v = 0; v < 4; ++v)
                m.vertices.push_back(body.vertices[f * 4 + v]);
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    return m;
}

Mesh bridgeDeckMesh(glm::vec3 size, const RoadStyle& s) {
    Mesh m;
    const glm::vec3 h = glm::max(size, glm::vec3(0.02f)) * 0.5f;
    const float kerbH = std::min(s.kerbHeight, size.y * 0.5f);
    const float top = h.y - kerbH, pav = std::min(s.pavementWidth, h.x * 0.5f);
    const float kerb = std::min(s.kerbWidth, pav);
    // The slab; on it the roadway and the pavements a hair above, kerb stones between them
    // up to the box's top.
    addBox(m, -h, {h.x, top, h.z}, s.kerb);
    const glm::vec3 along{0, 0, 1};
    addFlat(m, {0, 0, 0}, along, size.x - 2.f * pav, size.z, top + 0.005f, s.asphalt);
    addCentreLine(m, {0.f, 0.f, -h.z}, along, 1.f, size.z - 1.f, top + 0.01f, s);
    for (float side : {-1.f, 1.f}) {
        addFlat(m, {side * (h.x - (pav - kerb) * 0.5f), 0.f, 0.f}, along, pav - kerb, size.z,
                top + std::min(s.pavementRise, kerbH), s.pavement);
        addStrip(m, {side * (h.x - pav + kerb * 0.5f), 0.f, 0.f}, along, kerb, size.z, top, h.y,
                 s.kerb);
    }
    return m;
}

} // namespace view::mesh
