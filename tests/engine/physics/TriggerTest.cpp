// Trigger contacts: the order of enter, stay and exit over physics steps, who hears them,
// which pairs count, and how switching things off ends a contact.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/TriggerDelivery.h"

#include <functional>

namespace engine::test {
namespace {

using physics::TriggerPhase;

// An empty fixture of its own, so these tests form a separate suite, and the free helpers below
// can take it by reference and reach its spawn, attach, zone, car and wall.
class PhysicsTriggerTest : public PhysicsFixture {};

// Switches its own object off on its first enter (a coin, a bay that catches one car).
class SwitchOffOnEnter : public Component {
  public:
    // Runs while the step is still handing out enters. The catch is recorded before the object
    // goes inactive, because switching off ends its contacts at once.
    void onTriggerEnter(Collider& other) override {
        recorder().push(gameObject().name(), "caught " + other.gameObject().name());
        gameObject().setActive(false);
    }
};

// Switches the object it meets off (a car that knocks a zone away).
class SwitchOtherOff : public Component {
  public:
    // Ends the contact from the body's side, in the middle of its own enter. What each side has
    // heard by then depends on the order of delivery.
    void onTriggerEnter(Collider& other) override { other.gameObject().setActive(false); }
};

TEST_F(PhysicsTriggerTest, ABodyPlacedIntoKeptInAndPlacedOutOfATriggerReadsEnterStayStayExit) {
    zone("Zone", {0, 0, 0});
    GameObject& c = car("Car", {5, 0, 0});
    step();
    EXPECT_TRUE(rec().entries().empty()) << "apart";

    // At x = 0.5 the boxes overlap. The first of the three steps gives the enter and no stay, the
    // other two give one stay each. Of the two steps after the car is moved out, the first gives
    // the exit and the second must add nothing.
    place(c, {0.5f, 0, 0});
    step(3);
    place(c, {5, 0, 0});
    step(2);
    // In each phase the trigger's side hears before the body's side. The whole list is compared,
    // so a swapped, missing or extra callback fails the test.
    const Entries expected = {
        {"Zone", "enter Car"}, {"Car", "enter Zone"}, {"Zone", "stay Car"}, {"Car", "stay Zone"},
        {"Zone", "stay Car"},  {"Car", "stay Zone"},  {"Zone", "exit Car"}, {"Car", "exit Zone"},
    };
    EXPECT_EQ(rec().entries(), expected);
    EXPECT_EQ(physics().contactCount(), 0u);
}

TEST_F(PhysicsTriggerTest, ABodyMovingThroughATriggerByItsVelocityStaysOncePerStepWhileInside) {
    zone("Zone", {0, 0, 0}); // x in [-1, 1]
    GameObject& c = car("Car", {-3, 0, 0});
    Rigidbody& body = *c.getComponent<Rigidbody>();
    // The fixture's car is kinematic, so it has to become an ordinary body before its velocity
    // moves it. Gravity goes off too, or the car would also sink while crossing and the step
    // counts below would no longer follow from x alone.
    body.isKinematic = false;
    body.useGravity = false;
    body.velocity = {10, 0, 0}; // 0.2 units a step
    step(30);
    // Touching from x = -1.5 (step 8) to x = 1.5 (step 22); apart from step 23.
    EXPECT_EQ(rec().count("enter Car", "Zone"), 1);
    // After step n the car is at x = -3 + 0.2n: -1.4 at step 8, 1.4 at step 22 and 1.6 at step 23.
    // That makes 15 steps inside, the first of which gives the enter, leaving 14 stays.
    EXPECT_EQ(rec().count("stay Car", "Zone"), 14);
    EXPECT_EQ(rec().count("exit Car", "Zone"), 1);
    EXPECT_EQ(rec().count("stay Zone", "Car"), 14);
    // The car's side records the zone's name instead, so these two texts pick out what the zone
    // heard, in order.
    const Entries zoneSide = rec().only({"enter Car", "exit Car"});
    const Entries expected = {{"Zone", "enter Car"}, {"Zone", "exit Car"}};
    EXPECT_EQ(zoneSide, expected);
    EXPECT_EQ(rec().entries().front().second, "enter Car");
    EXPECT_EQ(rec().entries().back().second, "exit Zone");
}

// A listener that remembers its current zone relies on this order. With enters first, the late
// exit from A would wipe out the zone B had just set.
TEST_F(PhysicsTriggerTest, InOneStepExitsComeBeforeEntersSoMovingBetweenZonesEndsInTheNewOne) {
    zone("A", {0, 0, 0});
    zone("B", {10, 0, 0});
    GameObject& c = car("Car", {0, 0, 0});
    step();
    // Drops the enter into A, so the list holds just the step that contains the jump.
    rec().clear();
    place(c, {10, 0, 0});
    step();
    const Entries expected = {
        {"A", "exit Car"}, {"Car", "exit A"}, {"B", "enter Car"}, {"Car", "enter B"}};
    EXPECT_EQ(rec().entries(), expected);
}

// One row of the pair table. The builder gets the fixture as an argument, so the lambdas need no
// captures, and it must name its objects "Zone" and "Other" because the check counts by those
// names.
struct PairCase {
    const char* name;
    std::function<void(PhysicsTriggerTest&, Vec3 at)>
        build; // a "Zone" (probe) and an "Other" at `at`
    bool contact;
};

GameObject& turnedBody(PhysicsTriggerTest& t, Vec3 at) {
    GameObject& o = t.spawn("Other");
    o.transform().setPosition(at);
    o.transform().setEulerAngles({0, 45, 0});
    t.attach<Rigidbody>(o).isKinematic = true;
    t.attach<BoxCollider>(o);
    return o;
}

// A kinematic sphere without a probe. Its bounding box has corners the sphere doesn't fill, which
// the two sphere cases depend on.
GameObject& ball(PhysicsTriggerTest& t, Vec3 at) {
    GameObject& o = t.spawn("Other");
    o.transform().setPosition(at);
    t.attach<Rigidbody>(o).isKinematic = true;
    t.attach<SphereCollider>(o).radius = 0.5f;
    return o;
}

// A contact needs a trigger on at least one side, a body on at least one side, and shapes that
// really overlap, not just their bounds. Each false case breaks one of these.
TEST_F(PhysicsTriggerTest, WhichOverlappingPairsMakeAContact) {
    // The zone is a 2-unit box: x, y, z in [-1, 1] around `at`.
    const PairCase cases[] = {
        {"a trigger and a kinematic body",
         [](PhysicsTriggerTest& t, Vec3 at) {
             t.zone("Zone", at);
             t.car("Other", at);
         },
         true},
        {"a trigger and scenery without a body",
         [](PhysicsTriggerTest& t, Vec3 at) {
             t.zone("Zone", at);
             t.wall("Other", at);
         },
         false},
        {"two triggers, one on a body",
         [](PhysicsTriggerTest& t, Vec3 at) {
             t.zone("Zone", at);
             // The body stays when the collider becomes a trigger, so the pair still counts.
             t.car("Other", at).getComponent<BoxCollider>()->isTrigger = true;
         },
         true},
        {"two triggers on no body",
         [](PhysicsTriggerTest& t, Vec3 at) {
             t.zone("Zone", at);
             t.zone("Other", at);
         },
         false},
        {"a solid box and a body: no trigger",
         [](PhysicsTriggerTest& t, Vec3 at) {
             // The probe stays on the zone and would record an enter if two solid colliders made a
             // contact.
             t.zone("Zone", at).getComponent<BoxCollider>()->isTrigger = false;
             t.car("Other", at);
         },
         false},
        {"a sphere reaching past the edge",
         [](PhysicsTriggerTest& t, Vec3 at) {
             t.zone("Zone", at);
             // The zone's nearest edge is 0.2 away in x and in y, a distance of about 0.28, which
             // is less than the radius of 0.5.
             ball(t, at + Vec3(1.2f, 1.2f, 0));
         },
         true},
        {"a sphere whose bounds reach the edge but not the box",
         [](PhysicsTriggerTest& t, Vec3 at) {
             t.zone("Zone", at);
             // The bounds start at 1.4 - 0.5 = 0.9, inside the zone's 1, but the edge is 0.4 away
             // on both axes, about 0.57 in all and beyond the radius.
             ball(t, at + Vec3(1.4f, 1.4f, 0));
         },
         false},
        {"a turned box reaching in at its corner",
         [](PhysicsTriggerTest& t, Vec3 at) {
             t.zone("Zone", at);
             // For a unit box, a point lies inside the turned square when its x and z offsets add
             // up to at most 0.707. The zone's corner is off by 0.2 + 0.2 = 0.4, so it is inside.
             turnedBody(t, at + Vec3(1.2f, 0, 1.2f));
         },
         true},
        {"a turned box whose bounds reach in but its shape does not",
         [](PhysicsTriggerTest& t, Vec3 at) {
             t.zone("Zone", at);
             // The bounds reach in to 1.6 - 0.707 = 0.89, yet the zone's corner is off by 0.6 +
             // 0.6 = 1.2, well outside the turned square.
             turnedBody(t, at + Vec3(1.6f, 0, 1.6f));
         },
         false},
    };
    float x = 0.f;
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        x += 100.f; // earlier cases stay where they are, far away
        c.build(*this, {x, 0, 0});
        // All cases share the same names, so an enter left from the case before would be counted
        // again here. Contacts still running from earlier cases add stays, which the count
        // ignores.
        rec().clear();
        step();
        EXPECT_EQ(rec().count("enter Other", "Zone"), c.contact ? 1 : 0);
    }
}

TEST_F(PhysicsTriggerTest, CollidersOfOneBodyNeverMeetAndTheBodysObjectHearsItsChildColliders) {
    zone("Zone", {0, 0, 0});
    GameObject& c = car("Car", {10, 0, 0});
    // With its own collider off, whatever the car hears must come through the colliders of its
    // children.
    c.getComponent<BoxCollider>()->setEnabled(false);
    GameObject& bumper = spawn("Bumper", &c);
    box(bumper);
    GameObject& sensor = spawn("Sensor", &c);
    box(sensor, Vec3(1.f), true);
    attach<TriggerProbe>(sensor);
    // A solid box and a trigger that overlap and have a body would otherwise qualify as a contact.
    // Sharing the same body rules the pair out.
    step();
    EXPECT_TRUE(rec().entries().empty()) << "bumper and sensor overlap, but are parts of one body";

    place(c, {0, 0, 0});
    step();
    // The zone meets the bumper and the sensor; the car hears both through its body.
    EXPECT_EQ(rec().count("enter Bumper", "Zone"), 1);
    EXPECT_EQ(rec().count("enter Sensor", "Zone"), 1);
    // Contacts are kept per pair of colliders and not merged per body, so the car hears one enter
    // for the bumper and one for the sensor.
    EXPECT_EQ(rec().count("enter Zone", "Car"), 2);
    EXPECT_EQ(rec().count("enter Zone", "Sensor"), 1);
}

// One way of ending a contact. The act receives the live zone and car, and the car has a parent of
// its own that can be switched off.
struct EndCase {
    const char* name;
    std::function<void(PhysicsTriggerTest&, GameObject& zone, GameObject& car)> act;
    Entries atOnce; // delivered by the act itself, before any further step
};

// An object that was deactivated or destroyed hears no exit itself; the other side does. When just
// a collider goes, both objects are still active and both hear it.
TEST_F(PhysicsTriggerTest, SwitchingEitherSideOffWhileInsideDeliversTheExitAtOnceAndOnce) {
    const EndCase cases[] = {
        {"trigger object deactivated",
         [](PhysicsTriggerTest&, GameObject& z, GameObject&) { z.setActive(false); },
         {{"Car", "exit Zone"}}},
        {"body object deactivated",
         [](PhysicsTriggerTest&, GameObject&, GameObject& c) { c.setActive(false); },
         {{"Zone", "exit Car"}}},
        {"parent of the body deactivated",
         [](PhysicsTriggerTest&, GameObject&, GameObject& c) { c.parent()->setActive(false); },
         {{"Zone", "exit Car"}}},
        {"trigger collider disabled",
         [](PhysicsTriggerTest&, GameObject& z, GameObject&) {
             z.getComponent<BoxCollider>()->setEnabled(false);
         },
         {{"Zone", "exit Car"}, {"Car", "exit Zone"}}},
        {"body collider disabled",
         [](PhysicsTriggerTest&, GameObject&, GameObject& c) {
             c.getComponent<BoxCollider>()->setEnabled(false);
         },
         {{"Zone", "exit Car"}, {"Car", "exit Zone"}}},
        {"trigger object destroyed",
         [](PhysicsTriggerTest& t, GameObject& z, GameObject&) {
             z.destroy();
             // Carries out the queued destroy here, so the exit is due before any further step.
             t.world().flushDestroys();
         },
         {{"Car", "exit Zone"}}},
        {"body object destroyed",
         [](PhysicsTriggerTest& t, GameObject&, GameObject& c) {
             c.destroy();
             t.world().flushDestroys();
         },
         {{"Zone", "exit Car"}}},
        {"body collider destroyed",
         [](PhysicsTriggerTest& t, GameObject&, GameObject& c) {
             t.world().destroy(*c.getComponent<BoxCollider>());
             t.world().flushDestroys();
         },
         {{"Zone", "exit Car"}, {"Car", "exit Zone"}}},
    };
    float x = 0.f;
    for (const EndCase& e : cases) {
        SCOPED_TRACE(e.name);
        x += 100.f;
        GameObject& holder = spawn("Holder");
        GameObject& z = zone("Zone", {x, 0, 0});
        GameObject& c = car("Car", {x, 0, 0});
        c.setParent(&holder);
        // An act may destroy the zone, so the cleanup below can't use the plain references. These
        // handles test false once their object is gone.
        const Ref<GameObject> holderRef(holder), zoneRef(z);
        // Two steps put the pair past its enter and into stay. The clear then leaves what the act
        // itself causes.
        step(2);
        rec().clear();

        e.act(*this, z, c);
        EXPECT_EQ(rec().entries(), e.atOnce);
        step(3);
        EXPECT_EQ(rec().entries(), e.atOnce) << "nothing more: no second exit, no stay";
        EXPECT_EQ(physics().contactCount(), 0u);
        rec().clear();
        // The car is not listed, as it is the holder's child. Clearing away each case keeps the
        // contact count of the next one at zero.
        for (const Ref<GameObject>& left : {holderRef, zoneRef})
            if (left)
                left->destroy();
        world().flushDestroys();
    }
}

TEST_F(PhysicsTriggerTest, ASwitchedOffColliderMeetsNothingAndEntersAgainWhenSwitchedBackOn) {
    GameObject& z = zone("Zone", {0, 0, 0});
    BoxCollider& zoneCollider = *z.getComponent<BoxCollider>();
    zoneCollider.setEnabled(false);
    GameObject& c = car("Car", {0, 0, 0});
    GameObject& hidden = car("Hidden", {0, 0, 0});
    hidden.setActive(false);
    step(3);
    EXPECT_TRUE(rec().entries().empty());

    zoneCollider.setEnabled(true);
    // The enter comes although the boxes overlapped all along, since the contact starts when the
    // collider counts again. The hidden car lies in the same place and must stay out of the list.
    step();
    const Entries expected = {{"Zone", "enter Car"}, {"Car", "enter Zone"}};
    EXPECT_EQ(rec().take(), expected);

    c.setActive(false);
    // Switching the car off delivers an exit to the zone at once. It is dropped here so that the
    // list shows whether the next step gives an enter or a stay.
    rec().clear();
    c.setActive(true);
    step();
    EXPECT_EQ(rec().take(), expected) << "deactivated and back between two steps: a new contact";
}

TEST_F(PhysicsTriggerTest,
       AHandlerSwitchingTheTriggerOffOnEnterEndsTheContactBeforeAnyoneElseHearsIt) {
    // The first car caught switches the bay off, in the same step: the second is never caught.
    GameObject& bay = spawn("Bay");
    // A 4-unit box spans -2 to 2, so both cars are inside from the first step and their enters
    // fall due together.
    box(bay, Vec3(4.f), true);
    attach<SwitchOffOnEnter>(bay);
    car("Car1", {0, 0, 0});
    car("Car2", {1, 0, 0});
    step(3);
    // Car1 has a probe but records neither enter nor exit: the bay's handler ended the contact
    // before the car's turn came.
    const Entries expected = {{"Bay", "caught Car1"}};
    EXPECT_EQ(rec().entries(), expected);
    EXPECT_EQ(physics().contactCount(), 0u);
}

TEST_F(PhysicsTriggerTest, AnExitCutShortByTheOtherSideGoesOnlyToTheSidesThatHeardTheEnter) {
    zone("Zone", {0, 0, 0});
    GameObject& c = car("Car", {0, 0, 0});
    attach<SwitchOtherOff>(c); // after the probe: the car's probe hears the enter first
    step(2);
    // The zone heard its enter first, but it is inactive by the time the exit goes out, so the car
    // alone hears that. The second step must add nothing.
    const Entries expected = {{"Zone", "enter Car"}, {"Car", "enter Zone"}, {"Car", "exit Zone"}};
    EXPECT_EQ(rec().entries(), expected);
}

TEST_F(PhysicsTriggerTest, DisabledComponentsAndComponentsOnOtherObjectsHearNothing) {
    GameObject& z = zone("Zone", {0, 0, 0});
    TriggerProbe& second = attach<TriggerProbe>(z);
    // Both probes sit on the same object and would record the same name, so a disabled one that
    // still heard would show up as a second "enter Car".
    second.setEnabled(false);
    car("Car", {0, 0, 0});
    GameObject& bystander = spawn("Bystander");
    attach<TriggerProbe>(bystander);
    step();
    const Entries expected = {{"Zone", "enter Car"}, {"Car", "enter Zone"}};
    EXPECT_EQ(rec().entries(), expected);
}

TEST_F(PhysicsTriggerTest, ADeliveredCallbackByHandReachesBothSidesWithoutMakingAContact) {
    GameObject& z = zone("Zone", {0, 0, 0});
    GameObject& c = car("Car", {50, 0, 0});
    // The car is 50 units away and no step runs, so these callbacks come from the direct calls
    // alone. The trigger is the second argument, yet its side is told first.
    physics::deliverTrigger(TriggerPhase::Stay, *c.getComponent<Collider>(),
                            *z.getComponent<Collider>());
    ASSERT_TRUE(physics::deliverTrigger(TriggerPhase::Exit, c, z));
    const Entries expected = {
        {"Zone", "stay Car"}, {"Car", "stay Zone"}, {"Zone", "exit Car"}, {"Car", "exit Zone"}};
    EXPECT_EQ(rec().entries(), expected);
    // Nothing was stored, so no later step would owe these objects a stay or an exit.
    EXPECT_EQ(physics().contactCount(), 0u);
    GameObject& bare = spawn("Bare");
    EXPECT_FALSE(physics::deliverTrigger(TriggerPhase::Enter, bare, z))
        << "no collider to stand for it";
}

TEST_F(PhysicsTriggerTest, ADeliveredCallbackByObjectPicksTheTriggerOfTheTriggerObject) {
    GameObject& z = zone("Zone", {0, 0, 0});
    box(z); // a solid collider beside the trigger
    GameObject& c = car("Car", {50, 0, 0});
    // The zone now has two colliders, so the flag decides which one stands for it: true asks for
    // the trigger, false for a solid one.
    const Collider* trigger = physics::colliderOf(z, true);
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    EXPECT_FALSE(physics::colliderOf(c, false)->isTrigger);
    GameObject& parent = spawn("Parent");
    GameObject& child = spawn("Child", &parent);
    BoxCollider& inChild = box(child);
    // The parent has no collider of its own, so the search goes down to the child.
    EXPECT_EQ(physics::colliderOf(parent, false), &inChild) << "found in the descendants";
}

} // namespace
} // namespace engine::test
