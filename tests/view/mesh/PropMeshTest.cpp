#include "MeshChecks.h"

#include "view/mesh/MeshBuilder.h"
#include "view/mesh/PersonModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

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

// Every weapon object of the gameplay scene (its name before its Weapon component) has a
// model; another name has none.
TEST(WeaponMesh, everyWeaponOfTheGameHasItsModelByName) {
    std::ifstream in(std::string(PURSUIT_CONTENT) + "/scenes/6_gameplay.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string scene = text.str();
    const std::regex weapon(R"re("name": "([^"]+)"[^{}]*"components": \[ \{ "type": "Weapon")re");
    int found = 0;
    for (std::sregex_iterator it(scene.begin(), scene.end(), weapon), end; it != end; ++it) {
        ++found;
        EXPECT_TRUE(weaponKindNamed((*it)[1].str())) << (*it)[1];
    }
    EXPECT_GE(found, 7);
    EXPECT_EQ(weaponKindNamed("Sniper"), WeaponKind::SniperRifle);
    EXPECT_FALSE(weaponKindNamed("pistol")) << "names are exact";
    EXPECT_FALSE(weaponKindNamed(""));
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

// A park's tree: its collider (0.6 x 4 x 0.6) is the trunk; a wider crown spreads only from
// half its height up, so the trunk is all a car or a walker meets.
TEST(TreeMesh, aWideCrownSpreadsOverTheTrunkAboveHalfItsHeight) {
    const glm::vec3 trunk{0.6f, 4, 0.6f};
    const ParkStyle style;
    const Mesh m = treeMesh(trunk, style, 3.5f);
    EXPECT_EQ(test::badNormals(m), "");
    const Bounds b = boundsOf(m);
    EXPECT_NEAR(b.size().x, 3.5f, 1e-3f);
    EXPECT_NEAR(b.size().y, 4.f, 1e-4f);
    for (const Vertex& v : m.vertices) {
        if (v.colour == style.trunk) {
            EXPECT_LE(std::abs(v.position.x), 0.3f + 1e-4f);
            EXPECT_LE(std::abs(v.position.z), 0.3f + 1e-4f);
        } else {
            EXPECT_GE(v.position.y, 0.f - 1e-4f) << "leaves only over the upper half";
        }
    }
    EXPECT_NEAR(boundsOf(treeMesh(trunk, style)).size().x, 0.6f, 1e-4f) << "0: inside the box";
}

TEST(HeldWeapon, anAimingHandHoldsTheGunPointingForwardAheadOfTheChest) {
    const PersonPose aim = posePerson(PersonAnim::Aim, 0.f);
    const glm::mat4 hand = handTransform(aim, PersonPart::ArmRight);
    const glm::vec3 forward = glm::normalize(glm::vec3(hand * glm::vec4(0, 0, 1, 0)));
    EXPECT_GT(forward.z, 0.95f);
    const glm::vec3 at = glm::vec3(hand * glm::vec4(0, 0, 0, 1));
    EXPECT_GT(at.z, 0.5f);
    EXPECT_GT(at.y, 0.3f) << "at shoulder height, not at the hip";
    EXPECT_GT(at.x, 0.f) << "in the right hand";
    EXPECT_NEAR(glm::determinant(glm::mat3(hand)), 1.f, 1e-4f) << "no mirroring, no scaling";
    // Hanging at the side, the gun points down.
    const glm::mat4 idle = handTransform(posePerson(PersonAnim::Idle, 0.f), PersonPart::ArmRight);
    EXPECT_LT(glm::vec3(idle * glm::vec4(0, 0, 1, 0)).y, -0.95f);
}

TEST(HelipadMesh, theMarkingsLieOnThePadInsideIt) {
    const Mesh m = helipadMesh({20, 0, 20});
    EXPECT_EQ(test::badIndices(m), "");
    EXPECT_EQ(test::badNormals(m), "");
    const Bounds b = boundsOf(m);
    EXPECT_EQ(b.size().x, 20.f);
    EXPECT_LE(b.max.y, 0.02f);
}

} // namespace
} // namespace view::mesh
