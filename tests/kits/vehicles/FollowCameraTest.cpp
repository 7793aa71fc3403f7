// The chase camera closing in on its target and looking at it.
#include "kits/vehicles/FollowCamera.h"
#include "kits/vehicles/VehicleController.h"
#include "tests/kits/vehicles/VehicleFixture.h"

#include <glm/glm.hpp>

namespace {

using engine::Vec3;
using kits::vehicles::CarController;
using kits::vehicles::FollowCamera;

using FollowCameraTest = kits::test::VehicleFixture;

// The dot product of two unit vectors is the cosine of the angle between them: 1 means looking
// straight at the point, and 0.999 is about 2.6 degrees off. The point must not coincide with the
// camera, as a zero vector has no direction.
float lookAlignment(const FollowCamera& cam, Vec3 at) {
    return glm::dot(cam.transform().forward(), glm::normalize(at - cam.transform().position()));
}

TEST_F(FollowCameraTest, EndsBehindTheCarItFollowsAndLooksAtIt) {
    auto& car = vehicle<CarController>();
    auto* cam = spawn("CarCamera", Vec3(100.f, 50.f, 100.f)).addComponent<FollowCamera>();
    cam->target = &car.gameObject();
    frames(1);
    // The car stands at the origin facing +z, so 3 up and 7 behind it is (0, 3, -7). The camera
    // began over 100 units away, which a gradual approach would not cover in one frame.
    EXPECT_LT(engine::math::distance(cam->transform().position(), Vec3(0.f, 3.f, -7.f)),
              1e-3f); // joined at once

    car.throttle = 1.f;
    car.steer = 0.5f;
    seconds(3.0);
    EXPECT_GT(engine::math::distance(cam->transform().position(), cam->desiredPosition()),
              0.1f); // trails
    car.throttle = 0.f;
    car.steer = 0.f;
    seconds(4.0);

    const Vec3 carAt = car.transform().position();
    // The 7 units back follow the car's heading, which the steering has changed, while the 3 up
    // stay on the world axis.
    const Vec3 behind = carAt - car.transform().forward() * 7.f + Vec3(0.f, 3.f, 0.f);
    EXPECT_LT(engine::math::distance(cam->transform().position(), behind), 0.1f);
    EXPECT_GT(lookAlignment(*cam, carAt), 0.999f);
}

TEST_F(FollowCameraTest, SwitchingTargetJoinsTheNewOneAndLosingItHolds) {
    auto& first = vehicle<CarController>();
    auto& second = vehicle<CarController>(Vec3(200.f, 0.f, 0.f));
    auto* cam = spawn("CarCamera").addComponent<FollowCamera>();
    cam->offset = Vec3(0.f, 10.f, 0.f);
    cam->target = &first.gameObject();
    frames(2);
    cam->target = &second.gameObject();
    frames(1);
    // A jump of 200 units within one frame tells joining a new target apart from gliding towards
    // it.
    EXPECT_LT(engine::math::distance(cam->transform().position(), Vec3(200.f, 10.f, 0.f)), 1e-3f);

    second.gameObject().destroy();
    frames(2);
    EXPECT_LT(engine::math::distance(cam->transform().position(), Vec3(200.f, 10.f, 0.f)), 1e-3f);
}

} // namespace
