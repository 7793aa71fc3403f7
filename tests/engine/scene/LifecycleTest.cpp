// The lifecycle of objects and components: deferred destroy, components added at run time,
// enabling, and activity through parents.
#include "tests/engine/support/EngineFixture.h"

#include <functional>

namespace engine::test {
namespace {

// Destroys `target` in its update; `lateSeen` tells whether the handle still resolved in
// late update of the same frame.
class Destroyer : public Component {
  public:
    Ref<GameObject> target;
    bool lateSeen = false;
    // One-shot switch: the test sets it between frames, `update` acts on it, and `lateUpdate`
    // clears it, so the destroy is requested in a single frame.
    bool armed = false;
    void update() override {
        if (armed && target)
            target->destroy();
    }
    void lateUpdate() override {
        if (armed)
            lateSeen = static_cast<bool>(target);
        // Cleared after the reading, so later frames leave `lateSeen` as it was in the armed
        // frame.
        armed = false;
    }
};

// Adds a Probe to its object in the update of `atFrame`.
class Adder : public Component {
  public:
    // The negative default keeps the component idle until a test picks a frame.
    std::int64_t atFrame = -1;
    void update() override {
        // The equality makes this add one Probe; a "from this frame on" test would add another in
        // each later frame.
        if (engine::run().time().frameCount == atFrame)
            gameObject().addComponent<Probe>();
    }
};

class LifecycleTest : public EngineFixture {};

// Checks both directions of the teardown order: disable runs from the parent down, destroy runs
// from the deepest child up, so a child's destroy hook runs before its parent's.
TEST_F(LifecycleTest, ADestroyedObjectLivesToTheEndOfTheFrameThenItsSubtreeIsDisabledAndDestroyed) {
    GameObject& parent = spawn("Parent");
    attach<QuietProbe>(parent);
    GameObject& child = spawn("Child", &parent);
    attach<QuietProbe>(child);
    attach<QuietProbe>(spawn("Grandchild", &child));
    // The Destroyer sits on an object outside the doomed subtree, so its own `lateUpdate` still
    // runs after it has asked for the destroy.
    Destroyer& d = attach<Destroyer>(spawn("Destroyer"));
    d.target = Ref<GameObject>(parent);
    const Ref<GameObject> parentRef(parent), childRef(child);
    // Taken once everything is spawned, so the difference at the end comes from the destroy alone.
    const std::size_t live = world().objects().liveCount();
    // One frame lets the probes start; clearing the record afterwards leaves just the teardown
    // hooks to compare.
    frames(1);
    rec().clear();

    d.armed = true;
    frames(1);
    EXPECT_TRUE(d.lateSeen) << "the handle still resolves for the rest of the frame";
    const Entries expected = {
        {"Parent", "disable"},     {"Child", "disable"}, {"Grandchild", "disable"},
        {"Grandchild", "destroy"}, {"Child", "destroy"}, {"Parent", "destroy"},
    };
    // The whole record can be compared because a QuietProbe logs none of the per-frame hooks that
    // Probe does.
    EXPECT_EQ(rec().entries(), expected);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(parentRef == nullptr);
    EXPECT_EQ(world().findByPath("/Parent"), nullptr);
    EXPECT_EQ(world().objects().liveCount(), live - 6) << "three objects and their three probes";
}

// Destroys another object from its own destroy hook.
class TakesAlong : public Component {
  public:
    Ref<GameObject> other;
    // Runs while the world is working through its queued destroys, so the call below adds to a
    // queue that is already being emptied.
    void onDestroy() override {
        if (other)
            other->destroy();
    }
};

// The repeated call comes before the flush, when the object still exists and is already queued. It
// must not produce a second "destroy" entry.
TEST_F(LifecycleTest, DestroyingTwiceOrFromADestroyHookIsHarmlessAndDoneInTheSameFrame) {
    GameObject& o = spawn("Twice");
    attach<QuietProbe>(o);
    GameObject& along = spawn("Along");
    attach<QuietProbe>(along);
    attach<TakesAlong>(o).other = Ref<GameObject>(along);
    const Ref<GameObject> alongRef(along);
    o.destroy();
    o.destroy();
    frames(1);
    EXPECT_EQ(rec().only({"destroy"}), (Entries{{"Twice", "destroy"}, {"Along", "destroy"}}));
    EXPECT_FALSE(alongRef) << "a destroy queued by a destroy hook is done in the same flush";
    // A further frame shows that neither object is still queued: the total stays at one destroy
    // for Twice and one for Along.
    frames(1);
    EXPECT_EQ(rec().count("destroy"), 2);
}

// Both components log under the name "Box", so the single disable and destroy pair is what shows
// that one of them went and the other stayed.
TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObjectAndTheOtherComponents) {
    GameObject& o = spawn("Box");
    QuietProbe& quiet = attach<QuietProbe>(o);
    Probe& probe = attach<Probe>(o);
    const Ref<QuietProbe> quietRef(quiet);
    frames(1);
    rec().clear();

    world().destroy(quiet);
    EXPECT_EQ(o.getComponent<QuietProbe>(), &quiet) << "still there until the end of the frame";
    frames(1);
    // The filter is needed because the surviving Probe logs its per-frame hooks in the same frame.
    EXPECT_EQ(rec().without({"update", "lateUpdate", "ik"}),
              (Entries{{"Box", "disable"}, {"Box", "destroy"}}));
    EXPECT_FALSE(quietRef);
    EXPECT_EQ(o.getComponent<QuietProbe>(), nullptr);
    // Comparing addresses shows that the remaining component was not moved or rebuilt when its
    // neighbour was removed.
    EXPECT_EQ(o.getComponent<Probe>(), &probe);
    EXPECT_EQ(o.components().size(), 1u);
    rec().clear();
    frames(1);
    EXPECT_EQ(rec().count("update", "Box"), 1) << "the other component runs on";
}

// The rule under test is pairing: disable runs at the destroy only if the component is enabled at
// that moment, while destroy runs for a component that has awoken, enabled or not.
TEST_F(LifecycleTest, TheHooksOfADestroyedComponentDependOnWhatItHadReached) {
    struct Case {
        const char* state;
        // Runs right after the attach, when the component has already had awake and enable but not
        // yet start.
        std::function<void(GameObject&, QuietProbe&)> prepare;
        Entries hooks; // at the destroy
    };
    const Case cases[] = {
        {"live", [](GameObject&, QuietProbe&) {}, {{"X", "disable"}, {"X", "destroy"}}},
        {"disabled", [](GameObject&, QuietProbe& p) { p.setEnabled(false); }, {{"X", "destroy"}}},
        {"on an object deactivated since",
         [](GameObject& o, QuietProbe&) { o.setActive(false); },
         {{"X", "destroy"}}},
    };
    // The name "X" can be reused because the second frame of each round finishes the destroy
    // before the next spawn.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        GameObject& o = spawn("X");
        QuietProbe& p = attach<QuietProbe>(o);
        c.prepare(o, p);
        frames(1);
        // Drops the hooks of the setup, including the disable that `prepare` itself causes in the
        // last two cases.
        rec().clear();
        o.destroy();
        frames(1);
        EXPECT_EQ(rec().entries(), c.hooks);
    }

    // Never awoken (its object was never active): no hooks at all.
    GameObject& asleep = world().createUnbuilt("Asleep", nullptr, nullptr);
    // Switched off between creation and `finishBuild`, and before the probe is attached, so there
    // is no moment at which the probe could awaken.
    asleep.setActive(false);
    world().finishBuild(asleep);
    attach<QuietProbe>(asleep);
    rec().clear();
    asleep.destroy();
    frames(1);
    EXPECT_TRUE(rec().entries().empty());
}

// Awake and enable run inside `addComponent`, while start waits for the next frame. The Probe
// added in frame 3 therefore gets no update or late update in that frame, and frame 4 opens with
// its start.
TEST_F(LifecycleTest, AComponentAddedAtRunTimeWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject& o = spawn("Late");
    attach<Adder>(o).atFrame = 3;
    frames(2);
    rec().clear();
    frames(1); // frame 3: added in update
    EXPECT_EQ(rec().take(), (Entries{{"Late", "awake"}, {"Late", "enable"}}));
    frames(1);
    EXPECT_EQ(
        rec().take(),
        (Entries{{"Late", "start"}, {"Late", "update"}, {"Late", "lateUpdate"}, {"Late", "ik"}}));

    // The same rule for a component attached between two frames: it wakes during the attach and
    // starts in the following frame.
    GameObject& between = spawn("Between");
    attach<QuietProbe>(between);
    EXPECT_EQ(rec().take(), (Entries{{"Between", "awake"}, {"Between", "enable"}}));
    frames(1);
    // Late's Probe is still running, so its per-frame hooks are filtered out of the record.
    EXPECT_EQ(rec().without({"update", "lateUpdate", "ik"}), (Entries{{"Between", "start"}}));
}

// The child's own flag stays on throughout; it is the parent's state that holds the hooks back.
TEST_F(LifecycleTest, AComponentOnAnInactiveObjectWaitsForItsActivation) {
    GameObject& parent = spawn("Parent");
    parent.setActive(false);
    GameObject& o = spawn("Child", &parent);
    attach<QuietProbe>(o);
    frames(2);
    EXPECT_TRUE(rec().entries().empty());
    parent.setActive(true);
    // Checked before a frame has run: awake and enable happen inside `setActive`, and start again
    // waits for the frame.
    EXPECT_EQ(rec().take(), (Entries{{"Child", "awake"}, {"Child", "enable"}}));
    frames(1);
    EXPECT_EQ(rec().take(), (Entries{{"Child", "start"}}));
}

TEST_F(LifecycleTest, StartWaitsUntilTheComponentIsFirstEnabledAndRunsOnce) {
    GameObject& o = spawn("Lamp");
    Probe& p = attach<Probe>(o);
    // Switched off before its first frame, so awake, enable and disable are logged but start is
    // still owed.
    p.setEnabled(false);
    frames(2);
    EXPECT_EQ(rec().take(), (Entries{{"Lamp", "awake"}, {"Lamp", "enable"}, {"Lamp", "disable"}}));
    EXPECT_FALSE(p.isActiveAndEnabled());
    p.setEnabled(true);
    // Enabling an enabled component does nothing, which is why the list below has one enable
    // before start.
    p.setEnabled(true);
    EXPECT_TRUE(p.isActiveAndEnabled());
    frames(1);
    // Off and on again between frames logs both hooks but brings no second start.
    p.setEnabled(false);
    p.setEnabled(true);
    frames(1);
    EXPECT_EQ(rec().entries(), (Entries{{"Lamp", "enable"},
                                        {"Lamp", "start"},
                                        {"Lamp", "update"},
                                        {"Lamp", "lateUpdate"},
                                        {"Lamp", "ik"},
                                        {"Lamp", "disable"},
                                        {"Lamp", "enable"},
                                        {"Lamp", "update"},
                                        {"Lamp", "lateUpdate"},
                                        {"Lamp", "ik"}}));
}

TEST_F(LifecycleTest, ActiveInHierarchyMeansTheObjectAndAllItsParentsAreActive) {
    struct Case {
        bool root, middle, leaf;
    };
    const Case cases[] = {{true, true, true},  {false, true, true},  {true, false, true},
                          {true, true, false}, {false, false, true}, {false, true, false}};
    GameObject& root = spawn("Root");
    GameObject& middle = spawn("Middle", &root);
    GameObject& leaf = spawn("Leaf", &middle);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.root << c.middle << c.leaf);
        // The flags are not reset between cases, so each case also tests the change from the one
        // before. In {false, true, true} the leaf's own flag is on, yet it is inactive because of
        // the root.
        root.setActive(c.root);
        middle.setActive(c.middle);
        leaf.setActive(c.leaf);
        EXPECT_EQ(root.activeInHierarchy(), c.root);
        EXPECT_EQ(middle.activeInHierarchy(), c.root && c.middle);
        EXPECT_EQ(leaf.activeInHierarchy(), c.root && c.middle && c.leaf);
        EXPECT_EQ(leaf.activeSelf(), c.leaf) << "a parent does not change the child's own flag";
    }
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsSubtreeAndReactivatingEnablesItAgain) {
    GameObject& root = spawn("Root");
    attach<QuietProbe>(root);
    GameObject& on = spawn("On", &root);
    attach<QuietProbe>(on);
    GameObject& off = spawn("Off", &root);
    attach<QuietProbe>(off);
    // Off's probe gets its disable here, before the record is cleared, so the parent's later
    // switch must not give it a second one.
    off.setActive(false);
    frames(1);
    rec().clear();

    root.setActive(false);
    EXPECT_EQ(rec().take(), (Entries{{"Root", "disable"}, {"On", "disable"}}));
    root.setActive(true);
    EXPECT_EQ(rec().take(), (Entries{{"Root", "enable"}, {"On", "enable"}})) << "Off stays off";
    frames(1);
    EXPECT_TRUE(rec().entries().empty()) << "started components do not start again";
}

} // namespace
} // namespace engine::test

namespace engine::test {
namespace {

// What a destroy hook may do that outlives or races its owner: make new objects and
// components while the world is tearing things down.
class Spawner : public Component {
  public:
    enum class What { RootObject, ChildOfDying, ComponentOnDying } what = What::RootObject;
    // The object that owns this hook is already being torn down, so the last two cases attach
    // something to an owner that is about to go.
    void onDestroy() override {
        switch (what) {
        case What::RootObject:
            world().createObject("Debris").addComponent<Probe>();
            break;
        case What::ChildOfDying:
            world().createObject("Orphan", &gameObject()).addComponent<Probe>();
            break;
        case What::ComponentOnDying:
            gameObject().addComponent<Probe>();
            break;
        }
    }
};

TEST_F(LifecycleTest, ObjectsAndComponentsMadeByDestroyHooksNeverLeaveDanglingEntries) {
    for (Spawner::What what : {Spawner::What::ChildOfDying, Spawner::What::ComponentOnDying}) {
        SCOPED_TRACE(static_cast<int>(what));
        GameObject& o = spawn("Dying");
        attach<Spawner>(o).what = what;
        frames(1);
        o.destroy();
        // The first frame runs the destroy hook; the next two walk the component lists again after
        // the memory is gone.
        frames(3); // the sanitizer build fails here if a freed component is still walked
        EXPECT_EQ(world().findByPath("/Dying"), nullptr);
    }
    // An object made while the old scene ends belongs to that scene and ends with it.
    world().setBuildTable({"next"});
    // The builder returns no error and adds nothing, so the next scene loads empty and whatever
    // remains must come from the old one.
    world().setSceneBuilder(
        [](World&, Scene&, const std::string&) -> std::optional<std::string> { return {}; });
    attach<Spawner>(spawn("Leaving")).what = Spawner::What::RootObject;
    frames(1);
    rec().clear();
    world().loadScene(0);
    frames(3);
    EXPECT_EQ(world().findByPath("/Debris"), nullptr);
    // Debris wakes inside the hook and is closed down in matching order. "start" is not filtered
    // out, so its absence shows that Debris went before a frame could start it.
    EXPECT_EQ(rec().without({"update", "lateUpdate", "ik"}), (Entries{{"Debris", "awake"},
                                                                      {"Debris", "enable"},
                                                                      {"Debris", "disable"},
                                                                      {"Debris", "destroy"}}));
}

} // namespace
} // namespace engine::test
