/*
 * Builds vehicle and helicopter models and checks their moving parts by geometry. A part is put
 * through its transform, over a full turn where it rolls or rotates, and the posed points or their
 * bounds are held against the box the model was built for. That box is centred on the origin, with
 * +z to the front, -x to the left and the ground at minus half the height.
 */
#include "MeshChecks.h"

#include "view/mesh/MeshBuilder.h"

#include <glm/gtc/constants.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace view::mesh {
namespace {

struct Vehicle {
    const char* name;
    glm::vec3 size;
    // The mesh functions also accept a style, so a lambda pins the call to the size alone; the
    // bare function name would not fit this signature.
    std::function<VehicleModel(glm::vec3)> build;
    std::size_t wheels;
};

const Vehicle vehicles[] = {
    {"car", {2, 1.5f, 4.5f}, [](glm::vec3 s) { return carMesh(s); }, 4},
    {"van", {2.2f, 2, 5}, [](glm::vec3 s) { return vanMesh(s); }, 4},
    {"bus", {2.6f, 3, 10}, [](glm::vec3 s) { return busMesh(s); }, 4},
    {"bike", {0.8f, 1.2f, 2.1f}, [](glm::vec3 s) { return bikeMesh(s); }, 2},
};

bool inside(const Bounds& inner, glm::vec3 size, float eps = 1e-4f) {
    return glm::all(glm::greaterThanEqual(inner.min, -size * 0.5f - eps)) &&
           glm::all(glm::lessThanEqual(inner.max, size * 0.5f + eps));
}

// However far a wheel has rolled it stays inside the vehicle's box, on its axle, and its tread
// reaches the ground (a 16-sided tyre stands at most 2% of its radius off it).
TEST(VehicleMesh, rollingWheelsStayOnTheirAxlesInsideTheBoxAndOnTheGround) {
    for (const Vehicle& v : vehicles) {
        SCOPED_TRACE(v.name);
        const VehicleModel m = v.build(v.size);
        // A failed ASSERT leaves the whole test, so the vehicles after this one are not checked
        // either.
        ASSERT_EQ(m.wheels.size(), v.wheels);
        EXPECT_EQ(test::badNormals(m.wheel), "");
        // Steps of 0.3 rad make 21 poses a turn. A facet of the tyre spans 0.393 rad, so the poses
        // catch it on corners, on flats and in between.
        for (const WheelMount& w : m.wheels)
            for (float spin = 0.f; spin < glm::two_pi<float>(); spin += 0.3f) {
                Mesh posed;
                append(posed, m.wheel, wheelTransform(w, spin));
                const Bounds b = boundsOf(posed);
                EXPECT_TRUE(inside(b, v.size)) << "spin " << spin;
                EXPECT_NEAR(b.centre().y, w.centre.y, 0.03f * m.wheelRadius);
                // With a flat side down, a 16-sided tyre reaches cos(pi/16) = 0.981 of its radius,
                // just within the 2% allowed.
                EXPECT_LT(b.min.y, -v.size.y * 0.5f + 0.02f * m.wheelRadius);
            }
    }
}

TEST(VehicleMesh, wheelsRollForwardSteerAtTheFrontAndShowTheirHubsOutward) {
    const VehicleModel car = carMesh({2, 1.5f, 4.5f});
    for (const WheelMount& w : car.wheels) {
        // The top of a wheel moves forward as it rolls forward.
        const glm::vec4 top = glm::inverse(wheelTransform(w, 0.f)) *
                              glm::vec4(w.centre + glm::vec3(0, car.wheelRadius, 0), 1.f);
        // The inverse gave the wheel's own coordinates of the point above the axle, so this
        // follows one point of the tread as it rolls.
        EXPECT_GT((wheelTransform(w, 0.1f) * top).z, w.centre.z);
        EXPECT_EQ(w.steers, w.centre.z > 0.f) << "front wheels steer";
        EXPECT_EQ(w.left, w.centre.x < 0.f);
        const glm::vec3 hub = glm::vec3(wheelTransform(w, 0.f) * glm::vec4(1, 0, 0, 0));
        EXPECT_NEAR(hub.x, w.left ? -1.f : 1.f, 1e-5f) << "the hub faces out of the body";
        // Steering turns only the front wheels.
        const glm::vec3 turned = glm::vec3(wheelTransform(w, 0.f, 0.5f) * glm::vec4(1, 0, 0, 0));
        // A turn of 0.5 rad gives the hub direction a z of about 0.48, while an unsteered wheel
        // keeps it near 0.
        EXPECT_EQ(std::abs(turned.z) > 0.1f, w.steers);
    }
}

TEST(HelicopterMesh, theRotorTurnsAtTheTopAndTheTailRotorAtTheTail) {
    const glm::vec3 size{3, 3, 8};
    const HelicopterModel m = helicopterMesh(size);
    // Taken before any turn, so it is the blade length only while the model's blades lie along z.
    const float radius = boundsOf(m.rotor).max.z;
    for (float a = 0.f; a < glm::two_pi<float>(); a += 0.4f) {
        Mesh rotor, tail;
        append(rotor, m.rotor, rotorTransform(m, a));
        append(tail, m.tailRotor, tailRotorTransform(m, a));
        const Bounds r = boundsOf(rotor), t = boundsOf(tail);
        EXPECT_NEAR(r.max.y, size.y * 0.5f, 1e-4f) << "flush with the top of the box";
        for (const Vertex& v : rotor.vertices)
            EXPECT_LE(glm::length(glm::vec2(v.position.x, v.position.z)), radius * 1.01f);
        EXPECT_TRUE(inside(t, size)) << "the tail rotor turns inside the box";
        EXPECT_LT(t.centre().z, -size.z * 0.35f);
    }
    // At rest along the body, the blades reach no further than the box's ends.
    EXPECT_LE(radius, size.z * 0.5f);
}

} // namespace
} // namespace view::mesh
