/*
 * Builds road meshes from street segments and probes them from above, asking what colour and
 * height lie at a given spot. The probe, topAt, scans the triangles directly, so the tests depend
 * on the visible surface and not on how the mesh is divided. Small hand-laid street plans cover
 * junctions, kerbs, markings and rejected segments. The last test feeds the city's own road graph
 * through roadSegments and roadMesh and compares the result with the streets listed in the same
 * file.
 */
#include "MeshChecks.h"

#include "view/mesh/MeshBuilder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include <optional>
#include <string>

namespace view::mesh {
namespace {

// The surface found at a spot, with the colour taken from the first vertex of its triangle.
struct Top {
    float height;
    glm::vec4 colour;
};

// The highest upward face over (x, z), as a car's wheel or a walker's foot would meet it.
std::optional<Top> topAt(const Mesh& m, float x, float z) {
    std::optional<Top> best;
    // Adding 2 to the index, instead of subtracting from the size, keeps the unsigned comparison
    // right for an empty mesh.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        // The first vertex's normal stands for the triangle. Steep faces such as kerb sides are
        // skipped, and since a vertical face has no area seen from above, this also keeps the
        // division below away from zero.
        if (a.normal.y < 0.9f)
            continue;
        const glm::vec2 p{x, z}, pa{a.position.x, a.position.z}, pb{b.position.x, b.position.z},
            pc{c.position.x, c.position.z};
        auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
        // This is twice the signed area seen from above. Dividing by it cancels the sign, so the
        // weights come out the same for either winding. For a = (0, 0), b = (4, 0), c = (0, 4) and
        // p = (1, 1) the area is 16, l1 is 8 / 16 = 0.5, l2 is 4 / 16 = 0.25 and l3 is 0.25.
        const float area = cross(pb - pa, pc - pa);
        const float l1 = cross(pc - pb, p - pb) / area, l2 = cross(pa - pc, p - pc) / area;
        const float l3 = 1.f - l1 - l2;
        // A weight of exactly 0 lies on an edge and counts as inside, so a probe on the seam
        // between two triangles is not lost.
        if (l1 < 0.f || l2 < 0.f || l3 < 0.f)
            continue;
        const float y = l1 * a.position.y + l2 * b.position.y + l3 * c.position.y;
        // At equal heights the triangle that comes first in the indices is kept.
        if (!best || y > best->height)
            best = Top{y, a.colour};
    }
    return best;
}

// Streets of 12 m (8 m of road, 2 m pavements), 52 m apart like the city's, each given both
// ways as the road graph's lanes are.
std::vector<RoadSegment> bothWays(std::vector<std::pair<glm::vec3, glm::vec3>> streets) {
    std::vector<RoadSegment> out;
    for (const auto& [a, b] : streets) {
        out.push_back({a, b, 12.f});
        out.push_back({b, a, 12.f});
    }
    return out;
}

// The meshes below are built without naming a style and compared with this default one. It must
// stay above the heights, which are computed from it in order of definition.
const RoadStyle style;
const float road = style.lift, kerbTop = style.lift + style.kerbHeight,
            pavementTop = style.lift + style.pavementRise;

TEST(RoadMesh, aStreetGivenBothWaysIsDrawnOnce) {
    const glm::vec3 a{0, 0, 0}, b{0, 0, 52};
    const Mesh once = roadMesh({{a, b, 12.f}});
    // Equal index counts show that the reversed copy added no triangles.
    EXPECT_EQ(roadMesh(bothWays({{a, b}})).indices.size(), once.indices.size());
    EXPECT_EQ(test::badIndices(once), "");
    EXPECT_EQ(test::badNormals(once), "");
}

TEST(RoadMesh, eachPlaceOfAJunctionShowsWhatADriverExpects) {
    // A crossing at the origin (streets west, east, north and south) and a T at (52, 0) where
    // the street from the west ends against a north-south one that goes on north only.
    const Mesh m = roadMesh(bothWays({{{-52, 0, 0}, {0, 0, 0}},
                                      {{0, 0, 0}, {52, 0, 0}},
                                      {{0, 0, 0}, {0, 0, 52}},
                                      {{0, 0, -52}, {0, 0, 0}},
                                      {{52, 0, 0}, {52, 0, 52}}}));
    EXPECT_EQ(test::badIndices(m), "");
    EXPECT_EQ(test::badNormals(m), "");
    struct Probe {
        std::string what;
        float x, z;
        glm::vec4 colour;
        float height;
    };
    // A 12 m street reaches 6 m to each side of its centre line and its roadway 4 m. So 4.1 lands
    // just past the roadway on the kerb, and 5.5 lands on the pavement. Offsets from 52 apply the
    // same distances to the T.
    const Probe probes[] = {
        {"the middle of the crossing", 0, 0, style.asphalt, road},
        {"the crossing's edge, where a street leaves", 0, 5, style.asphalt, road},
        {"a corner of the crossing", 5.5f, 5.5f, style.pavement, pavementTop},
        {"a corner's kerb, turning into the street", 4.1f, 5.5f, style.kerb, kerbTop},
        {"a lane, beside the centre line", 2, 26, style.asphalt, road},
        {"the kerb stone", 4.1f, 26, style.kerb, kerbTop},
        {"the pavement, flat as the ground walked on", 5.5f, 26, style.pavement, pavementTop},
        {"the T's closed side, where no street leaves", 52 + 5.5f, 0, style.pavement, pavementTop},
        {"the kerb along the T's closed side", 52 + 4.1f, 0, style.kerb, kerbTop},
        {"no kerb across the mouth of the T's street", 52 - 4.1f, 0, style.asphalt, road},
        {"the T's middle", 52, 0, style.asphalt, road},
        {"the dead end's roadway, at its end", 52, 51.9f, style.asphalt, road},
    };
    for (const Probe& p : probes) {
        const std::optional<Top> top = topAt(m, p.x, p.z);
        ASSERT_TRUE(top) << p.what;
        EXPECT_EQ(top->colour, p.colour) << p.what;
        EXPECT_NEAR(top->height, p.height, 1e-4f) << p.what;
    }
    // This spot is 20 m from the edge of the nearest street, so the mesh must have no upward face
    // there.
    EXPECT_FALSE(topAt(m, 26, 26)) << "nothing between the streets (the blocks have their own)";
}

TEST(RoadMesh, centreLinesStopShortOfJunctions) {
    const Mesh m = roadMesh(
        bothWays({{{-52, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {52, 0, 0}}, {{0, 0, 0}, {0, 0, 52}}}));
    // Counts vertices in the marking colour, not whole dashes. It proves that the loop had
    // something to check.
    int dashes = 0;
    for (const Vertex& v : m.vertices)
        if (v.colour == style.marking) {
            ++dashes;
            // The junction is the 12 m square where the streets overlap, 6 m each way from the
            // origin.
            EXPECT_FALSE(std::abs(v.position.x) < 6.f && std::abs(v.position.z) < 6.f)
                << "a marking at (" << v.position.x << ", " << v.position.z << ")";
        }
    EXPECT_GT(dashes, 0);
}

TEST(RoadMesh, segmentsTooNarrowForTheirPavementsOrOfNoLengthAreLeftOut) {
    EXPECT_TRUE(roadMesh({{{0, 0, 0}, {0, 0, 0}, 12.f}}).vertices.empty());
    // Two pavements of 2 m need 4 m, so a width of 3 leaves no room for a roadway.
    EXPECT_TRUE(roadMesh({{{0, 0, 0}, {0, 0, 10}, 3.f}}).vertices.empty());
    EXPECT_TRUE(roadMesh({}).vertices.empty());
}

// The city's own road graph (its lanes both ways, a short spur and a dead end among them)
// against the streets the city lays as asphalt: every junction is road, every street's
// middle between junctions is road, nothing degenerate.
TEST(RoadMesh, theCitysRoadGraphPavesTheCitysStreets) {
    std::ifstream in(std::string(PURSUIT_CONTENT) + "/templates/City.json");
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json city = nlohmann::json::parse(text.str(), nullptr, true, true);
    std::vector<glm::vec3> points;
    std::vector<std::pair<int, int>> lanes;
    std::vector<std::pair<glm::vec3, glm::vec3>> streets; // centre and scale of each
    // Streets are read from each group's children and the road graph from its components, one
    // level down. Groups lacking either list contribute nothing.
    for (const auto& group : city["children"]) {
        for (const auto& child : group.value("children", nlohmann::json::array()))
            if (child.value("name", "").rfind("Street", 0) == 0) {
                const auto& p = child["position"];
                const auto& sc = child["scale"];
                streets.push_back({{p[0], p[1], p[2]}, {sc[0], sc[1], sc[2]}});
            }
        for (const auto& c : group.value("components", nlohmann::json::array()))
            if (c["type"] == "RoadGraph") {
                for (const auto& p : c["fields"]["points"])
                    points.push_back({p[0], p[1], p[2]});
                // Each lane is a pair of indices into the points, so the order of the points must
                // be kept as read.
                for (const auto& l : c["fields"]["lanes"])
                    lanes.emplace_back(l["from"], l["to"]);
            }
    }
    // These floors stop the loops below from passing on a file whose layout no longer matches the
    // search above.
    ASSERT_GT(points.size(), 40u);
    ASSERT_GT(streets.size(), 10u);
    const Mesh m = roadMesh(roadSegments(points, lanes, 12.f));
    EXPECT_EQ(test::badIndices(m), "");
    EXPECT_EQ(test::badNormals(m), "");
    for (const glm::vec3& p : points) {
        const std::optional<Top> top = topAt(m, p.x, p.z);
        ASSERT_TRUE(top) << "no road at the graph's point " << p.x << ", " << p.z;
        EXPECT_EQ(top->colour, style.asphalt) << p.x << ", " << p.z;
    }
    // The larger of the x and z scales tells which way a street runs. One centred on the origin
    // and long in z is probed at (2, 26): 2 m across is midway between the centre line and the
    // roadway's edge, clear of the markings.
    for (const auto& [centre, scale] : streets) {
        // Half a block along from its middle (a junction) and a lane's width across.
        const glm::vec3 probe = scale.z > scale.x ? centre + glm::vec3(2.f, 0.f, 26.f)
                                                  : centre + glm::vec3(26.f, 0.f, 2.f);
        const std::optional<Top> top = topAt(m, probe.x, probe.z);
        ASSERT_TRUE(top) << "no road in the street at " << probe.x << ", " << probe.z;
        EXPECT_EQ(top->colour, style.asphalt) << probe.x << ", " << probe.z;
    }
}

} // namespace
} // namespace view::mesh
