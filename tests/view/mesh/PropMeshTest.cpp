#include "MeshChecks.h"

#include "view/mesh/MeshBuilder.h"

#include <gtest/gtest.h>

namespace view::mesh {
namespace {

// The gun in the hand: solid, barrel forward of the grip, the grip under the hand (the origin),
// and the long guns longer than the short ones, as the player picks them.
TEST(WeaponMesh, everyGunPointsForwardFromTheHandAndIsAsLongAsItsKind) {
    const WeaponKind byLength[] = {WeaponKind::Pistol, WeaponKind::Smg, WeaponKind::Rifle,
                                   WeaponKind::SniperRifle};
    float shorter = 0.f;
    for (WeaponKind kind : byLength) {
        const Mesh m = weaponMesh(kind);
        const Bounds b = boundsOf(m);
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_EQ(test::badIndices(m), "");
        EXPECT_EQ(test::badNormals(m), "");
        EXPECT_LT(test::openness(m), 1e-4f);
        EXPECT_GT(b.max.z, -b.min.z) << "more of it ahead of the hand than behind";
        EXPECT_LT(b.min.y, -0.05f) << "a grip below the hand";
        EXPECT_GT(b.size().z, shorter);
        shorter = b.size().z;
    }
    for (WeaponKind kind : {WeaponKind::Revolver, WeaponKind::Shotgun, WeaponKind::Minigun})
        EXPECT_EQ(test::badNormals(weaponMesh(kind)), "");
}

// A trigger zone's mark lies flat on the floor of its box, inside its footprint, facing up,
// see-through.
TEST(ZoneMarkMesh, liesFlatOnTheZonesFloorWithinItsFootprint) {
    struct Row {
        glm::vec3 size;
        ZoneShape shape;
    };
    const Row rows[] = {{{6, 4, 6}, ZoneShape::Rect},   // a parking bay
                        {{4, 4, 4}, ZoneShape::Rect},   // a vehicle's mount zone
                        {{2, 2, 2}, ZoneShape::Ring},   // a coin's sphere
                        {{10, 2, 6}, ZoneShape::Ring}}; // stretched to a footprint
    const glm::vec4 colour{0.27f, 0.51f, 1.f, 0.55f};
    for (const Row& r : rows) {
        const Mesh m = zoneMarkMesh(r.size, colour, r.shape);
        const Bounds b = boundsOf(m);
        EXPECT_EQ(test::badIndices(m), "");
        EXPECT_EQ(test::badNormals(m), "");
        EXPECT_NEAR(b.min.x, -r.size.x * 0.5f, 1e-4f);
        EXPECT_NEAR(b.max.z, r.size.z * 0.5f, 1e-4f);
        EXPECT_NEAR(b.min.y, b.max.y, 1e-6f) << "flat";
        EXPECT_NEAR(b.min.y, -r.size.y * 0.5f, 0.05f) << "on the floor";
        for (const Vertex& v : m.vertices) {
            EXPECT_GT(v.normal.y, 0.99f);
            EXPECT_LT(v.colour.a, 1.f);
        }
    }
}

TEST(CrossingMesh, stripesCoverTheRoadwayAndLeaveThePavements) {
    const RoadStyle style;
    const Mesh m = crossingMesh({12, 0, 3}, style); // the city's crossings
    const Bounds b = boundsOf(m);
    EXPECT_EQ(test::badNormals(m), "");
    EXPECT_GE(b.min.x, -4.f);
    EXPECT_LE(b.max.x, 4.f);
    EXPECT_GT(b.size().x, 7.f);
    EXPECT_NEAR(b.size().z, 3.f, 1e-4f);
    EXPECT_EQ(m.vertices.size(), 8u * 4u) << "eight stripes of 0.5 m with gaps over 8 m";
}

} // namespace
} // namespace view::mesh
