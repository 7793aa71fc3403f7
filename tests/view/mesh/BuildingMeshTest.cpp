/*
 * Checks building meshes by picking out the vertices of one part by colour and measuring where
 * they lie. The box is centred on the origin, so street level is half the height down plus the
 * depth below ground. The cases cover window rows and their recess, the door on each front, and
 * boxes too small for either, which must still close and fill their size.
 */
#include "MeshChecks.h"

#include "view/mesh/MeshBuilder.h"

#include <gtest/gtest.h>

#include <set>

namespace view::mesh {
namespace {

// The match is exact, so a part must carry the style's colour unchanged. The pointers refer into m
// and last only as long as its vertices do.
std::vector<const Vertex*> coloured(const Mesh& m, glm::vec4 colour) {
    std::vector<const Vertex*> out;
    for (const Vertex& v : m.vertices)
        if (v.colour == colour)
            out.push_back(&v);
    return out;
}

// An office tower of the scene data: 64 m of box, 60 m above the street.
const glm::vec3 tower{14, 64, 14};

TEST(BuildingMesh, windowsSitBackInRowsAboveTheStreetUnderTheRoof) {
    FacadeStyle s;
    const Mesh m = buildingMesh(tower, s);
    const float ground = -tower.y * 0.5f + s.belowGround;
    const auto windows = coloured(m, s.window);
    ASSERT_FALSE(windows.empty());
    std::set<int> rows;
    for (const Vertex* v : windows) {
        EXPECT_GE(v->position.y, ground) << "no window under the street";
        EXPECT_LE(v->position.y, tower.y * 0.5f - s.parapetHeight);
        // Recessed: each window's pane lies the inset depth inside its wall.
        const glm::vec3 p = glm::abs(v->position);
        // Works for all four walls because the tower is 14 by 14: the larger of |x| and |z| is the
        // distance towards the pane's own wall. A pane at z = 6.9 would be 0.1 deep.
        const float depthIn = tower.x * 0.5f - std::max(p.x, p.z);
        EXPECT_NEAR(depthIn, s.insetDepth, 1e-4f);
        rows.insert(static_cast<int>(std::floor((v->position.y - ground) / s.floorHeight)));
    }
    // One row a floor, from the ground floor to the last that fits under the parapet.
    const int floors = static_cast<int>((tower.y - s.belowGround) / s.floorHeight);
    // One row fewer is allowed, as the parapet can take the room of the top floor.
    EXPECT_GE(static_cast<int>(rows.size()), floors - 1);
    EXPECT_LE(static_cast<int>(rows.size()), floors);
    EXPECT_EQ(*rows.begin(), 0);
}

TEST(BuildingMesh, theDoorStandsOnTheStreetInTheFrontItIsGiven) {
    for (Facing facing : {Facing::PlusZ, Facing::MinusZ, Facing::PlusX, Facing::MinusX}) {
        FacadeStyle s;
        s.doorFacing = facing;
        s.door = {0.9f, 0.1f, 0.9f, 1.f};
        const Mesh m = buildingMesh(tower, s);
        // Indexed by the value of Facing, so the order here must follow the enum's.
        const glm::vec3 out[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
        const glm::vec3 expected = out[static_cast<int>(facing)];
        const auto door = coloured(m, s.door);
        // Must be an ASSERT, because door[0] is read next.
        ASSERT_EQ(door.size(), 4u) << "one door, its back a single quad";
        float bottom = door[0]->position.y;
        for (const Vertex* v : door) {
            EXPECT_NEAR(glm::dot(v->normal, expected), 1.f, 1e-5f);
            bottom = std::min(bottom, v->position.y);
        }
        EXPECT_NEAR(bottom, -tower.y * 0.5f + s.belowGround, 1e-4f) << "at street level";
    }
}

TEST(BuildingMesh, aBoxTooSmallForWindowsOrADoorIsAPlainClosedBox) {
    FacadeStyle s;
    // One box narrow both ways, one thin and low, one small all round.
    for (glm::vec3 size : {glm::vec3{1, 12, 1}, glm::vec3{0.5f, 1.2f, 30}, glm::vec3{3, 4.5f, 3}}) {
        const Mesh m = buildingMesh(size, s);
        EXPECT_TRUE(coloured(m, s.door).empty());
        EXPECT_EQ(test::badIndices(m), "");
        EXPECT_LT(test::openness(m), 1e-4f);
        EXPECT_EQ(boundsOf(m).size(), size);
    }
}

} // namespace
} // namespace view::mesh
