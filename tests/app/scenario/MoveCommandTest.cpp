// `move` on bodies the physics moves: a placement at rest, found by the triggers at once.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "tests/app/scenario/SessionFixture.h"

#include <glm/geometric.hpp>

#include <string>
#include <vector>

namespace app::scenario::test {
namespace {

using engine::Vec3;

// Hears the trigger callbacks of its object.
class TriggerProbe : public engine::Component {
  public:
    // The callback parameter is the other side of the contact, so the lists hold the names of the
    // bodies that came in or left, in callback order.
    void onTriggerEnter(engine::Collider& other) override {
        entered.push_back(other.gameObject().name());
    }
    void onTriggerExit(engine::Collider& other) override {
        exited.push_back(other.gameObject().name());
    }
    std::vector<std::string> entered, exited;
};

// Loads the scene before each test body, since the test framework builds a new fixture object for
// each test.
class MoveCommandTest : public SessionFixture {
  protected:
    MoveCommandTest() { EXPECT_TRUE(load("shooter_movement.json").ok); }
    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = engine().world().findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    std::int64_t steps() { return engine().system<engine::physics::PhysicsWorld>()->steps(); }
};

TEST_F(MoveCommandTest, APlacedBodyStaysWhereItIsPutAndAtRest) {
    // Both bodies are first driven through game code, one by car throttle and one by the player
    // motor, so the move has real motion to cancel.
    struct Case {
        const char* setUp; // gets the body going
        const char* path;
    };
    const std::vector<Case> cases = {
        {"set /Cars/Car1:CarController.throttle 1\nwait 2s\nset /Cars/Car1:CarController.throttle "
         "0",
         "/Cars/Car1"},
        {"call PlayerMotor.WalkTo((0, 0, 50))\nwait 1s\ncall PlayerMotor.Stop()\n"
         "set /Player/PlayerMain:Rigidbody.velocity (3, 0, 3)",
         "/Player/PlayerMain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh load per case keeps the first body's motion and changed settings out of the
        // second case. The body is looked up only after it, in the newly loaded world.
        ASSERT_TRUE(load("shooter_movement.json").ok);
        ASSERT_TRUE(run(c.setUp).ok);
        auto* body = object(c.path).getComponent<engine::Rigidbody>();
        // Without this guard the zero velocity check below would also pass for a body that the
        // setup never got going.
        ASSERT_GT(glm::length(body->velocity), 1.f);
        ASSERT_TRUE(run(std::string("move ") + c.path + " 20 0 -20").ok);
        EXPECT_EQ(body->velocity, Vec3(0.f));
        // Gives leftover speed time to show: a body still moving at 1 unit per second would end
        // about 1 unit off, far beyond the 1e-3 tolerance.
        ASSERT_TRUE(run("wait 1s").ok);
        EXPECT_LT(glm::length(object(c.path).transform().position() - Vec3(20.f, 0.f, -20.f)),
                  1e-3f);
    }
}

TEST_F(MoveCommandTest, ABodyMovedIntoATriggerIsReportedInTheNextPhysicsStep) {
    auto* probe = object("/BikeZone").addComponent<TriggerProbe>();
    ASSERT_TRUE(run("move /Bike near /BikeZone").ok);
    const std::int64_t before = steps();
    // A frame need not contain a physics step, so the loop runs frames until the counter changes
    // and requires silence from the probe before each of them.
    while (steps() == before) {
        EXPECT_TRUE(probe->entered.empty()) << "before any step";
        engine().frame();
    }
    // Comparing the whole list also fails on a second enter for the same move.
    EXPECT_EQ(probe->entered, std::vector<std::string>{"Bike"});

    ASSERT_TRUE(run("move /Bike -10 0 0").ok);
    const std::int64_t inside = steps();
    while (steps() == inside)
        engine().frame();
    EXPECT_EQ(probe->exited, std::vector<std::string>{"Bike"});
    // Leaving must not be reported as another entry, so the count stays at the one from the first
    // move.
    EXPECT_EQ(probe->entered.size(), 1u);
}

} // namespace
} // namespace app::scenario::test
