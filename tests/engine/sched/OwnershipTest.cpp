// Routines and invocations belong to their component: they end when its object is
// deactivated (itself or through a parent) or destroyed, and run on while only the
// component is disabled.
#include "engine/meta/TypeBuilder.h"
#include "tests/engine/support/EngineFixture.h"

#include <functional>

namespace engine::test {
namespace {

// Notes "freed" when the routine frame holding it is destroyed.
struct FrameGuard {
    std::string owner;
    ~FrameGuard() { recorder().push(owner, "freed"); }
};

class Worker : public Component {
  public:
    static void describe(meta::TypeBuilder<Worker>& t) { t.op("Beat", &Worker::beat); }
    void beat() { recorder().push(gameObject().name(), "beat"); }
    Routine loop() {
        FrameGuard guard{gameObject().name()};
        for (;;) {
            co_await nextFrame();
            recorder().push(guard.owner, "tick");
        }
    }
    Routine deactivateSelf() {
        recorder().push(gameObject().name(), "before");
        gameObject().setActive(false);
        recorder().push(gameObject().name(), "after");
        co_await nextFrame();
        recorder().push(gameObject().name(), "resumed");
    }
    Routine waitThenDeactivate() {
        co_await nextFrame();
        gameObject().setActive(false);
        recorder().push(gameObject().name(), "after");
        co_await nextFrame();
        recorder().push(gameObject().name(), "resumed");
    }
    // Every frame: deactivate `other`'s object once `at` comes, else tick.
    Routine deactivateOther(Ref<GameObject> other, std::int64_t at) {
        for (;;) {
            co_await nextFrame();
            if (Engine::current().time().frameCount == at && other)
                other->setActive(false);
            recorder().push(gameObject().name(), "tick");
        }
    }
    Routine destroySelf() {
        co_await nextFrame();
        gameObject().destroy();
        co_await nextFrame();
        recorder().push("?", "resumed");
    }
};

class OwnershipTest : public EngineFixture {
  protected:
    OwnershipTest() { registry.add<Worker>("Worker"); }
};

TEST_F(OwnershipTest, RoutinesAndInvocationsEndWithTheirObjectButNotWithTheComponent) {
    struct Case {
        const char* what;
        std::function<void(GameObject& parent, GameObject& object, Worker& w)> act;
        int ticksAfter; // frames of ticking once the act is done, out of 6
        bool invoking;
    };
    const Case cases[] = {
        {"deactivating its object", [](GameObject&, GameObject& o, Worker&) { o.setActive(false); },
         0, false},
        {"deactivating a parent", [](GameObject& p, GameObject&, Worker&) { p.setActive(false); },
         0, false},
        {"deactivating and reactivating at once",
         [](GameObject&, GameObject& o, Worker&) {
             o.setActive(false);
             o.setActive(true);
         },
         0, false},
        // A destroy happens at the end of the frame; that frame still runs.
        {"destroying its object", [](GameObject&, GameObject& o, Worker&) { o.destroy(); }, 1,
         false},
        {"destroying a parent", [](GameObject& p, GameObject&, Worker&) { p.destroy(); }, 1, false},
        {"destroying the component",
         [](GameObject& p, GameObject&, Worker& w) { p.world().destroy(w); }, 1, false},
        {"disabling the component",
         [](GameObject&, GameObject&, Worker& w) { w.setEnabled(false); }, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& parent = spawn("Parent");
        GameObject& object = spawn("Worker", &parent);
        Worker& w = attach<Worker>(object);
        Ref<Worker> ref(w);
        Ref<GameObject> parentRef(parent);
        w.startRoutine(w.loop());
        w.invokeRepeating("Beat", 0.f, 1.f / 60);
        frames(2);
        ASSERT_GT(rec().count("tick"), 0);
        ASSERT_GT(rec().count("beat"), 0);
        rec().clear();

        c.act(parent, object, w);
        // Ended at once by a deactivation; a destroy waits for the end of the frame.
        EXPECT_EQ(w.isInvoking("Beat"), c.ticksAfter > 0);
        frames(6);
        EXPECT_EQ(rec().count("tick"), c.ticksAfter);
        EXPECT_EQ(rec().count("beat"), c.ticksAfter);
        EXPECT_EQ(rec().count("freed"), c.ticksAfter == 6 ? 0 : 1)
            << "an ended routine's frame is freed";
        if (ref) {
            EXPECT_EQ(ref->isInvoking("Beat"), c.invoking);
        }

        if (Worker* alive = ref.get()) {
            // Coming back does not revive what ended.
            alive->setEnabled(true);
            alive->gameObject().setActive(true);
            parentRef->setActive(true);
            rec().clear();
            frames(3);
            EXPECT_EQ(rec().count("tick"), c.invoking ? 3 : 0);
            EXPECT_EQ(rec().count("beat"), c.invoking ? 3 : 0);
        }
        if (GameObject* p = parentRef.get())
            p->destroy();
        frames(1);
        rec().clear();
    }
}

TEST_F(OwnershipTest, ARoutineOfADestroyedObjectNeverResumesAndItsFrameIsFreed) {
    GameObject& object = spawn("Doomed");
    Worker& w = attach<Worker>(object);
    w.startRoutine(w.destroySelf());
    frames(5);
    EXPECT_EQ(rec().count("resumed"), 0);
    EXPECT_EQ(scheduler().routineCount(), 0u);
    EXPECT_EQ(world().findByPath("/Doomed"), nullptr);
}

TEST_F(OwnershipTest, ARoutineThatDeactivatesItsOwnObjectRunsToItsNextWaitAndEnds) {
    Worker& w = attach<Worker>(spawn("Self"));
    frames(1);
    w.startRoutine(w.deactivateSelf());
    frames(3);
    const Entries expected = {{"Self", "before"}, {"Self", "after"}};
    EXPECT_EQ(rec().entries(), expected);
    EXPECT_EQ(scheduler().routineCount(), 0u);

    // The same from inside a resumed routine, not only from its first run.
    rec().clear();
    Worker& late = attach<Worker>(spawn("Late"));
    late.startRoutine(late.waitThenDeactivate());
    frames(3);
    EXPECT_EQ(rec().entries(), (Entries{{"Late", "after"}}));
    EXPECT_EQ(scheduler().routineCount(), 0u);
}

} // namespace
} // namespace engine::test

namespace engine::test {
namespace {

TEST_F(OwnershipTest, ARoutineThatDeactivatesAnothersObjectEndsItBeforeOrAfterItsOwnTurn) {
    Worker& first = attach<Worker>(spawn("First"));
    Worker& second = attach<Worker>(spawn("Second"));
    // Started in this order, so they resume in it: First deactivates Second in frame 3, and
    // Second must not run that frame; then the other way round in frame 6.
    first.startRoutine(first.deactivateOther(Ref<GameObject>(second.gameObject()), 3));
    second.startRoutine(second.deactivateOther(Ref<GameObject>(first.gameObject()), -1));
    frames(3);
    EXPECT_EQ(rec().count("tick", "First"), 3);
    EXPECT_EQ(rec().count("tick", "Second"), 2);

    rec().clear();
    second.gameObject().setActive(true);
    Worker& third = attach<Worker>(spawn("Third"));
    third.startRoutine(third.deactivateOther(Ref<GameObject>(first.gameObject()), 6));
    frames(4);
    EXPECT_EQ(rec().count("tick", "First"), 3) << "frames 4 to 6, none after Third's turn";
    EXPECT_EQ(rec().count("tick", "Third"), 4);
}

} // namespace
} // namespace engine::test
