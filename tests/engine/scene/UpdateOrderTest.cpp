// The order of the update and late-update walks: phase by phase as each type states in its
// describe(), and within a phase in creation order, whatever order the objects came in.
#include "engine/meta/TypeBuilder.h"
#include "tests/engine/support/EngineFixture.h"

#include <string>
#include <vector>

namespace engine::test {
namespace {

// Walkers made in mixed order write their names into one static list as frames run, and the tests
// compare that list with the order they expect. The fixture registers the types with their phases
// before a test spawns anything, and empties the list, which outlives a single test. The last test
// leaves the list alone: a Pedal writes through a pointer into an Engine, whose speed then tells
// which of the two updated first.
std::vector<std::string>& walked() {
    static std::vector<std::string> names;
    return names;
}

// Notes "<name>" in update and "late <name>" in late update.
class Walker : public Component {
  public:
    std::string name;
    void update() override { walked().push_back(name); }
    void lateUpdate() override { walked().push_back("late " + name); }
};
class InputWalker : public Walker {};
class ControlWalker : public Walker {};
class DerivedInputWalker : public InputWalker {};

// Hands a value on in update, as touch controls hand the pedal to a vehicle.
class Pedal : public Component {
  public:
    float pressed = 0.f;
    // Must be set before the first frame, since update writes through it, and its target must
    // outlive those updates.
    float* into = nullptr;
    void update() override { *into = pressed; }
};
class Engine : public Component {
  public:
    float throttle = 0.f, speed = 0.f;
    void update() override { speed += throttle; }
};

class UpdateOrderTest : public EngineFixture {
  protected:
    UpdateOrderTest() {
        registry.add<Walker>("Walker", [](meta::TypeBuilder<Walker>&) {});
        registry.add<InputWalker>("InputWalker", [](meta::TypeBuilder<InputWalker>& t) {
            t.base<Walker>().updatePhase(UpdatePhase::Input);
        });
        registry.add<ControlWalker>("ControlWalker", [](meta::TypeBuilder<ControlWalker>& t) {
            t.base<Walker>().updatePhase(UpdatePhase::Control);
        });
        // States no phase of its own, so its place among the input walkers can only come from the
        // base.
        registry.add<DerivedInputWalker>(
            "DerivedInputWalker",
            [](meta::TypeBuilder<DerivedInputWalker>& t) { t.base<InputWalker>(); });
        registry.add<Pedal>("Pedal",
                            [](meta::TypeBuilder<Pedal>& t) { t.updatePhase(UpdatePhase::Input); });
        registry.add<Engine>("Engine", [](meta::TypeBuilder<Engine>&) {});
        walked().clear();
    }
    // The component gets its name after it is attached but before a frame runs, so both walks note
    // the right one.
    template <class T> void walker(const std::string& name) { attach<T>(spawn(name)).name = name; }
};

TEST_F(UpdateOrderTest, UpdatesRunPhaseByPhaseAndInCreationOrderWithinAPhase) {
    walker<Walker>("default 1");
    walker<ControlWalker>("control 1");
    walker<InputWalker>("input 1");
    walker<Walker>("default 2");
    walker<DerivedInputWalker>("input 2 (phase of its base)");
    walker<ControlWalker>("control 2");
    frames(1);
    // The late walk begins only once the whole update walk is over: six plain names, then the same
    // six as "late".
    const std::vector<std::string> expected = {
        "input 1",        "input 2 (phase of its base)",
        "control 1",      "control 2",
        "default 1",      "default 2",
        "late input 1",   "late input 2 (phase of its base)",
        "late control 1", "late control 2",
        "late default 1", "late default 2",
    };
    EXPECT_EQ(walked(), expected);
}

TEST_F(UpdateOrderTest, ADestroyedComponentLeavesItsPhaseAndTheOthersKeepTheirOrder) {
    walker<Walker>("default");
    GameObject& gone = spawn("gone");
    attach<InputWalker>(gone).name = "gone";
    walker<InputWalker>("input");
    frames(1);
    gone.destroy();
    // A destroy waits for the end of the frame, so "gone" may still be noted here; clearing
    // afterwards leaves only the next frame to compare.
    frames(1);
    walked().clear();
    frames(1);
    const std::vector<std::string> expected = {"input", "default", "late input", "late default"};
    EXPECT_EQ(walked(), expected);
}

TEST_F(UpdateOrderTest, WhatHandsAnInputOnActsInTheFrameOfThePressEvenWhenMadeLater) {
    Engine& car = attach<Engine>(spawn("Car"));
    Pedal& pedal = attach<Pedal>(spawn("Controls")); // made after the car, as in a level
    pedal.into = &car.throttle;
    frames(1);
    ASSERT_EQ(car.speed, 0.f);
    pedal.pressed = 1.f;
    // Were the car to update first, it would add the old throttle of 0 and its speed would still
    // be 0 after this frame.
    frames(1);
    EXPECT_EQ(car.speed, 1.f) << "the press moves the car in the same frame";
}

} // namespace
} // namespace engine::test
