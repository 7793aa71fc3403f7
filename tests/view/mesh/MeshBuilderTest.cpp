#include "MeshChecks.h"

#include "view/mesh/MeshBuilder.h"
#include "view/mesh/PersonModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace view::mesh {
namespace {

using test::badIndices;
using test::badNormals;
using test::inwardOnBounds;
using test::openness;
using test::signedVolume;

// What a model's surface is: a solid that shuts (its area vectors cancel); a solid carrying
// panes a hair off its faces (glass, lights); or ground, whose floor faces up.
enum class Shape { Closed, Shell, Ground };

// One model against the collider it stands for.
struct Case {
    std::string name;
    glm::vec3 size; // the collider's
    std::function<Mesh(glm::vec3)> build;
    Shape shape;
};

FacadeStyle housing() {
    FacadeStyle s;
    s.look = FacadeLook::Housing;
    s.floorHeight = 3.f;
    s.windowWidth = 1.2f;
    s.windowHeight = 1.4f;
    s.sillHeight = 0.9f;
    return s;
}

FacadeStyle flush() {
    FacadeStyle s;
    s.insetDepth = 0.f;
    return s;
}

FacadeStyle plain() {
    FacadeStyle s;
    s.look = FacadeLook::Plain;
    s.hasDoor = false;
    s.parapetHeight = 0.f;
    return s;
}

// Sizes from the scene data: the office towers, the flats, a warehouse, the containers, the
// kiosk, the car, the chase van, the bus, the bike, the helicopter, a person.
const Case cases[] = {
    {"office tower", {14, 64, 14}, [](glm::vec3 s) { return buildingMesh(s); }, Shape::Closed},
    {"block of flats",
     {36, 19, 12},
     [](glm::vec3 s) { return buildingMesh(s, housing()); },
     Shape::Closed},
    {"kiosk, one floor",
     {4, 7, 8},
     [](glm::vec3 s) { return buildingMesh(s, housing()); },
     Shape::Closed},
    {"windows flush with the wall",
     {14, 20, 10},
     [](glm::vec3 s) { return buildingMesh(s, flush()); },
     Shape::Closed},
    {"warehouse",
     {26, 14, 18},
     [](glm::vec3 s) { return buildingMesh(s, plain()); },
     Shape::Closed},
    {"containers",
     {12, 6.6f, 2.5f},
     [](glm::vec3 s) { return buildingMesh(s, plain()); },
     Shape::Closed},
    {"crane leg, too thin for a parapet",
     {1, 12, 1},
     [](glm::vec3 s) { return buildingMesh(s); },
     Shape::Closed},
    {"car", {2, 1.5f, 4.5f}, [](glm::vec3 s) { return carMesh(s).assembled(); }, Shape::Shell},
    {"chase van", {2.2f, 2, 5}, [](glm::vec3 s) { return vanMesh(s).assembled(); }, Shape::Shell},
    {"bus", {2.6f, 3, 10}, [](glm::vec3 s) { return busMesh(s).assembled(); }, Shape::Shell},
    {"bike",
     {0.8f, 1.2f, 2.1f},
     [](glm::vec3 s) { return bikeMesh(s).assembled(); },
     Shape::Closed},
    {"helicopter",
     {3, 3, 8},
     [](glm::vec3 s) { return helicopterMesh(s).assembled(); },
     Shape::Shell},
    {"wheel",
     {0.3f, 0.8f, 0.8f},
     [](glm::vec3 s) { return wheelMesh(s.y * 0.5f, s.x); },
     Shape::Closed},
    {"coin", {0.8f, 0.8f, 0.08f}, [](glm::vec3 s) { return coinMesh(s.x); }, Shape::Closed},
    {"beacon", {1.2f, 30, 1.2f}, [](glm::vec3 s) { return beaconMesh(s); }, Shape::Closed},
    {"bridge deck", {12, 0.5f, 30}, [](glm::vec3 s) { return bridgeDeckMesh(s); }, Shape::Shell},
    {"water with a depth", {200, 1, 36}, [](glm::vec3 s) { return waterMesh(s); }, Shape::Closed},
    {"ground slab",
     {40, 0.2f, 48},
     [](glm::vec3 s) { return groundTileMesh(s, glm::vec4(0.5f)); },
     Shape::Closed},
    {"park with trees", {40, 6, 40}, [](glm::vec3 s) { return parkMesh(s); }, Shape::Ground},
    {"tree", {0.6f, 4, 0.6f}, [](glm::vec3 s) { return treeMesh(s); }, Shape::Closed},
    {"person standing",
     {0.6f, 1.8f, 0.6f},
     [](glm::vec3 s) { return posedMesh(personMesh(s), posePerson(PersonAnim::Idle, 0.f, s)); },
     Shape::Closed},
};

// Failures name the case, not its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class ModelTest : public ::testing::TestWithParam<Case> {};

TEST_P(ModelTest, isWellFormedAndFillsItsColliderExactly) {
    const Case& c = GetParam();
    const Mesh m = c.build(c.size);
    EXPECT_EQ(badIndices(m), "");
    EXPECT_EQ(badNormals(m), "");
    if (c.shape != Shape::Ground) {
        EXPECT_EQ(inwardOnBounds(m), "");
    }
    const Bounds b = boundsOf(m);
    for (int axis = 0; axis < 3; ++axis) {
        if (c.name == "person standing" && axis != 1)
            continue; // a body is narrower than its box; its height is the box's (below)
        EXPECT_NEAR(b.min[axis], -c.size[axis] * 0.5f, 1e-4f) << "axis " << axis;
        EXPECT_NEAR(b.max[axis], c.size[axis] * 0.5f, 1e-4f) << "axis " << axis;
    }
    if (c.shape != Shape::Ground) {
        EXPECT_GT(signedVolume(m), 0.f) << "fronts face out";
    }
    if (c.shape == Shape::Closed) {
        EXPECT_LT(openness(m), 1e-4f) << "the surface shuts";
    }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string out;
    for (char ch : info.param.name)
        out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryBuilder, ModelTest, ::testing::ValuesIn(cases), caseName);

} // namespace
} // namespace view::mesh
