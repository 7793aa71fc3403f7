// Routines: when each kind of wait resumes, nesting, and starting rules.
#include "engine/meta/TypeBuilder.h"
#include "tests/engine/support/EngineFixture.h"

#include <coroutine>
#include <functional>

namespace engine::test {
namespace {

// Checks when routines resume, by marking the points they reach together with the frame number.
// Runner keeps its marks in its own list, while Orderly writes to the shared recorder so that the
// order between several routines can be seen. A test starts a routine, runs a number of frames and
// compares the marks with frames worked out at 60 per second. Starting runs the body up to its
// first wait at once; the scheduler then resumes it in later frames, and its routine count shows
// whether anything is left behind.
std::int64_t frameNow() {
    return engine::run().time().frameCount;
}

// Marks what its routines reach, with the frame they reached it in.
class Runner : public Component {
  public:
    static void describe(meta::TypeBuilder<Runner>& t) { t.op("Steps", &Runner::steps); }

    struct Mark {
        std::string label;
        std::int64_t frame;
        // Lets a test compare a whole list of marks, so that order, labels and frames are checked
        // together.
        bool operator==(const Mark&) const = default;
    };
    std::vector<Mark> marks;
    bool flag = false;
    // Lets a test start a routine in the middle of a frame, from update, instead of between
    // frames.
    std::function<void(Runner&)> onUpdate;

    void update() override {
        // Calling an empty std::function throws, and most tests leave it unset.
        if (onUpdate)
            onUpdate(*this);
    }
    void mark(std::string label) { marks.push_back({std::move(label), frameNow()}); }
    std::vector<std::int64_t> framesOf(std::string_view label) const {
        std::vector<std::int64_t> out;
        for (const Mark& m : marks)
            if (m.label == label)
                out.push_back(m.frame);
        return out;
    }

    Routine steps() {
        mark("first");
        co_await nextFrame();
        mark("second");
    }
    Routine noWait() {
        mark("all");
        // Without a wait, this statement is what makes the function a coroutine.
        co_return;
    }
    // Awaiters here are trivially destructible, so they may be awaited as temporaries.
    Routine wait(bool real, double t) {
        if (real)
            co_await realtime(t);
        else
            co_await seconds(t);
        mark("resumed");
    }
    Routine twoZeroWaits() {
        co_await seconds(0);
        mark("resumed");
        // This wait is made while the scheduler is resuming the routine, the case in which it
        // could wrongly end in the same frame.
        co_await seconds(0);
        mark("resumed");
    }
    Routine everyFrame(int n) {
        for (int i = 0; i < n; ++i) {
            co_await nextFrame();
            mark("tick");
        }
    }
    Routine untilFlag() {
        // A named awaiter: GCC 12 destroys a non-trivial temporary in co_await twice.
        auto wait = until([this] { return flag; });
        co_await wait;
        mark("resumed");
    }
    // The name is taken by value, so the coroutine's frame holds its own copy across the waits.
    // With frames = 0 the body ends without waiting at all.
    Routine child(std::string name, int frames) {
        mark(name + " begins");
        for (int i = 0; i < frames; ++i)
            co_await nextFrame();
        mark(name + " ends");
    }
    Routine parent() {
        mark("parent begins");
        // Each awaited routine is a named local, so it lives in the caller's frame for as long as
        // the caller waits on it.
        Routine first = child("child", 2);
        co_await first;
        mark("parent resumes");
        Routine instant = child("instant", 0);
        co_await instant;
        mark("after instant");
        // Adds a third level: this routine waits on one that itself waits on a child.
        Routine nested = grandparent();
        co_await nested;
        co_await nextFrame();
        mark("parent ends");
    }
    // Every kind of wait in turn, so each is recorded over the one before it; a foreign
    // awaitable after a timed wait is looked at again in the next frame.
    Routine everyKind() {
        // Two frames' worth of game time at scale 1.
        co_await seconds(2.0 / 60);
        mark("timed");
        co_await nextFrame();
        mark("next");
        // A standard awaitable that only suspends and carries no condition of the engine's own.
        std::suspend_always foreign;
        co_await foreign;
        mark("foreign");
        // Resumes only if the test has raised flag; otherwise the routine stays here.
        auto wait = until([this] { return flag; });
        co_await wait;
        mark("until");
        co_await realtime(1.0 / 60);
        mark("real");
    }
    Routine everyKindAwaited() {
        Routine inner = everyKind();
        co_await inner;
        // A timed wait in the caller after the inner routine has ended, to show that the inner
        // routine's last wait leaves nothing behind.
        co_await seconds(1.0 / 60);
        mark("caller");
    }
    Routine grandparent() {
        Routine inner = child("inner", 1);
        co_await inner;
        mark("middle ends");
    }
    Routine loadThenMark(int index) {
        // The load is only queued here, so the active scene may be read only after the wait. A
        // load replaces the scene, so the runner's object has to survive loads to get that far.
        SceneLoadOperation op = world().loadScene(index);
        auto wait = loaded(op);
        co_await wait;
        if (op->failed)
            mark("failed");
        else
            mark("loaded " + world().activeScene()->name());
    }
    // Takes an operation from outside, so that a test can pass one that is already done.
    Routine awaitDone(SceneLoadOperation op) {
        auto wait = loaded(op);
        co_await wait;
        mark("resumed");
    }
};

// Routines of each kind of wait, for the order they resume in within one frame.
class Orderly : public Component {
  public:
    static void describe(meta::TypeBuilder<Orderly>&) {}
    void note(const std::string& who) {
        // The frame goes into the text of the entry, so one comparison covers both order and
        // timing.
        recorder().push(who, "frame " + std::to_string(frameNow()));
    }
    Routine timed(std::string who, double t) {
        co_await seconds(t);
        note(who);
    }
    Routine frames(std::string who, int n) {
        for (int i = 0; i < n; ++i)
            co_await nextFrame();
        note(who);
    }
    Routine whenFlag(std::string who) {
        auto wait = until([this] { return flag; });
        co_await wait;
        note(who);
    }
    Routine raiseFlag(std::string who, int n) {
        for (int i = 0; i < n; ++i)
            co_await nextFrame();
        // Raised before the note, and shared with whenFlag on the same component, whose predicate
        // reads it at its own turn.
        flag = true;
        note(who);
    }
    bool flag = false;
};

class RoutineTest : public EngineFixture {
  protected:
    RoutineTest() {
        registry.add<Runner>("Runner");
        registry.add<Orderly>("Orderly");
    }
    Runner& runner(const char* name = "Runner") { return attach<Runner>(spawn(name)); }
};

TEST_F(RoutineTest, AStartedRoutineRunsAtOnceUpToItsFirstWait) {
    Runner& r = runner();
    const RoutineHandle h = r.startRoutine(r.steps());
    // Frame 0 because no frame has run yet: the first part of the body ran inside startRoutine.
    EXPECT_EQ(r.marks, (std::vector<Runner::Mark>{{"first", 0}}));
    EXPECT_TRUE(scheduler().isRunning(h));
    frames(1);
    EXPECT_EQ(r.marks, (std::vector<Runner::Mark>{{"first", 0}, {"second", 1}}));
    EXPECT_FALSE(scheduler().isRunning(h));
    EXPECT_EQ(scheduler().routineCount(), 0u);

    const RoutineHandle instant = r.startRoutine(r.noWait());
    EXPECT_EQ(r.framesOf("all"), (std::vector<std::int64_t>{1}));
    EXPECT_FALSE(scheduler().isRunning(instant)) << "a routine without a wait is over at once";
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    struct Case {
        float scale;
        bool real;
        std::int64_t frame; // when a 0.5 s wait made before frame 1 resumes; -1: not in 600 frames
    };
    // Game time moves by scale/60 s a frame, so 0.5 s takes 60 frames at scale 0.5 and 15 at scale
    // 2, while real time takes 30 at any scale. At 0.00001 the 600 frames add up to only 0.0001 s
    // of game time.
    const Case cases[] = {
        {1.f, false, 30}, {1.f, true, 30}, {0.5f, false, 60},     {0.5f, true, 30},
        {2.f, false, 15}, {2.f, true, 30}, {0.00001f, false, -1}, {0.00001f, true, 30},
        {0.f, false, -1}, {0.f, true, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.real ? "realtime" : "seconds") << " at scale " << c.scale);
        Runner& r = runner();
        time().timeScale = c.scale;
        r.startRoutine(r.wait(c.real, 0.5));
        frames(600);
        // The 600 frames have just run, so frameNow() - 600 is the frame in which the wait was
        // made.
        EXPECT_EQ(r.framesOf("resumed"),
                  c.frame < 0 ? std::vector<std::int64_t>{}
                              : std::vector<std::int64_t>{frameNow() - 600 + c.frame});
        r.gameObject().destroy();
        frames(1);
        time().timeScale = 1.f;
    }
}

TEST_F(RoutineTest, AWaitResumesInTheFirstFrameWhoseClockHasMovedItsLengthPastTheWait) {
    struct Case {
        bool real;
        float scale;
        double t;
        std::int64_t frame; // made in the update of frame 7
    };
    // The wait starts at the clock of frame 7, so 0.5 s ends at 7 + 30 = 37, or at 7 + 60 = 67 for
    // game time at half scale. 0.017 s is just over one frame of 0.01667 s and needs two, giving
    // 9. Zero and negative lengths end in the next frame, 8.
    const Case cases[] = {
        {false, 1.f, 0.5, 37},    {true, 1.f, 0.5, 37},   {false, 1.f, 1.0 / 60, 8},
        {true, 1.f, 1.0 / 60, 8},                        // exactly one frame
        {false, 1.f, 0.017, 9},   {true, 1.f, 0.017, 9}, // a hair more than one frame
        {false, 1.f, 0.0, 8},     {true, 1.f, 0.0, 8},   // never in the frame it was made in
        {false, 1.f, -1.0, 8},    {false, 0.5f, 0.5, 67}, {true, 0.5f, 0.5, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.real ? "realtime(" : "seconds(") << c.t << ") at scale " << c.scale);
        // Each case gets an engine of its own, so that its frame count starts afresh and frame 7
        // means the same in every case. The log, clock and preferences are declared before the
        // engine and are therefore destroyed after it.
        Log caseLog;
        WallClock caseClock;
        Prefs casePrefs = Prefs::inMemory();
        Engine e(registry, Device{casePrefs, caseClock, caseLog});
        e.time().timeScale = c.scale;
        Runner& r = *e.world().createObject("Runner").addComponent<Runner>();
        // Captures the case by value, so the stored function does not depend on the loop variable.
        r.onUpdate = [c](Runner& self) {
            if (frameNow() == 7)
                self.startRoutine(self.wait(c.real, c.t));
        };
        e.runFrames(100);
        EXPECT_EQ(r.framesOf("resumed"), std::vector<std::int64_t>{c.frame});
    }
}

TEST_F(RoutineTest, AWaitMadeWhileResumingStillWaitsForALaterFrame) {
    Runner& r = runner();
    r.onUpdate = [](Runner& self) {
        if (frameNow() == 7)
            self.startRoutine(self.twoZeroWaits());
    };
    frames(12);
    // Made in frame 7, so the first wait ends in 8; the second, made during frame 8, ends in 9.
    EXPECT_EQ(r.framesOf("resumed"), (std::vector<std::int64_t>{8, 9}));
}

TEST_F(RoutineTest, RoutinesWhoseWaitsEndInOneFrameResumeInStartOrderWhateverTheyWaitFor) {
    Orderly& o = attach<Orderly>(spawn("Orderly"));
    // All due in frame 3; a predicate is asked at its routine's turn, so the flag raised by an
    // earlier routine in that frame lets the last one resume in it too.
    o.startRoutine(o.frames("next frames", 3));
    // Three frames' worth of game time from frame 0, due together with the frame-counting
    // routines.
    o.startRoutine(o.timed("game time", 3.0 / 60));
    o.startRoutine(o.raiseFlag("raiser", 3));
    o.startRoutine(o.whenFlag("until"));
    frames(1);
    o.startRoutine(o.timed("later timer", 2.0 / 60)); // started later, due in frame 3 as well
    o.startRoutine(o.frames("later frames", 2));
    // Runs on to frame 4, so a routine that resumed one frame late would be recorded with the
    // wrong frame.
    frames(3);
    const Entries expected = {{"next frames", "frame 3"}, {"game time", "frame 3"},
                              {"raiser", "frame 3"},      {"until", "frame 3"},
                              {"later timer", "frame 3"}, {"later frames", "frame 3"}};
    EXPECT_EQ(rec().entries(), expected);
    EXPECT_EQ(scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, NextFrameResumesInEachFollowingFrame) {
    Runner& r = runner();
    frames(2);
    r.startRoutine(r.everyFrame(3));
    // Two frames more than the routine needs, so a tick too many would show.
    frames(5);
    EXPECT_EQ(r.framesOf("tick"), (std::vector<std::int64_t>{3, 4, 5}));
}

TEST_F(RoutineTest, UntilResumesInTheFirstLaterFrameWherePredicateHolds) {
    Runner& waiting = runner("Waiting");
    waiting.startRoutine(waiting.untilFlag());
    frames(5);
    EXPECT_TRUE(waiting.framesOf("resumed").empty());
    // Set between frames 5 and 6, so frame 6 is the first in which the predicate holds.
    waiting.flag = true;
    frames(3);
    EXPECT_EQ(waiting.framesOf("resumed"), std::vector<std::int64_t>{6});

    Runner& already = runner("Already");
    already.flag = true;
    already.startRoutine(already.untilFlag());
    EXPECT_TRUE(already.marks.empty()) << "a predicate that holds already still waits a frame";
    // Eight frames have run by now, so the wait ends in frame 9.
    frames(1);
    EXPECT_EQ(already.framesOf("resumed"), std::vector<std::int64_t>{9});
}

TEST_F(RoutineTest, ASceneLoadWaitResumesOnceTheLoadIsDone) {
    world().setBuildTable({"first", "second"});
    world().setSceneBuilder(
        [](World& w, Scene& scene, const std::string& file) -> std::optional<std::string> {
            w.createUnbuilt("Root of " + file, nullptr, &scene);
            return std::nullopt;
        });
    Runner& r = runner();
    // Without this the load would destroy the runner's object, and its routine would end before it
    // could mark anything.
    world().dontDestroyOnLoad(r.gameObject());
    frames(3);

    r.startRoutine(r.loadThenMark(1));
    EXPECT_TRUE(r.marks.empty());
    frames(1);
    // Queued after frame 3 and carried out in frame 4; the wait ends in that same frame, with the
    // new scene already active.
    EXPECT_EQ(r.marks, (std::vector<Runner::Mark>{{"loaded second", 4}}));
    EXPECT_NE(world().findByPath("/Root of second"), nullptr);

    r.startRoutine(r.loadThenMark(9));
    frames(1);
    EXPECT_EQ(r.framesOf("failed"), std::vector<std::int64_t>{5})
        << "a failed load still ends the wait";
    EXPECT_TRUE(logged("scene load: scene 9 is not in the build table (2 scenes)"));

    SceneLoadOperation done = world().loadScene(0);
    frames(1);
    ASSERT_TRUE(done->done);
    // No frame is run between this start and the check, so the mark can only come from the
    // routine's first stretch.
    r.startRoutine(r.awaitDone(done));
    EXPECT_EQ(r.framesOf("resumed"), std::vector<std::int64_t>{6})
        << "a finished load does not wait";
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAtOnceAndResumesTheCallerWhenItEnds) {
    Runner& r = runner();
    const RoutineHandle h = r.startRoutine(r.parent());
    frames(6);
    // The child waits two frames, so it ends in frame 2 and its parent resumes in that same frame.
    // The instant child and the start of the inner one add no frame. The inner child's single wait
    // ends in frame 3, the middle routine ends with it, and the parent's own nextFrame leads to
    // frame 4.
    const std::vector<Runner::Mark> expected = {
        {"parent begins", 0},  {"child begins", 0}, {"child ends", 2},    {"parent resumes", 2},
        {"instant begins", 2}, {"instant ends", 2}, {"after instant", 2}, {"inner begins", 2},
        {"inner ends", 3},     {"middle ends", 3},  {"parent ends", 4},
    };
    EXPECT_EQ(r.marks, expected);
    EXPECT_FALSE(scheduler().isRunning(h));
}

TEST_F(RoutineTest, EachWaitResumesByItsOwnRuleAfterAnyOtherKindAlsoInAnAwaitedRoutine) {
    for (const bool awaited : {false, true}) {
        SCOPED_TRACE(awaited ? "in an awaited routine" : "in the started routine");
        Runner& r = runner();
        // Raised beforehand, so that until costs exactly one frame, like the waits around it.
        r.flag = true;
        const std::int64_t start = frameNow();
        r.startRoutine(awaited ? r.everyKindAwaited() : r.everyKind());
        frames(10);
        // The timed wait takes two frames and each later one takes a single frame, which gives
        // start + 2 to start + 6. When awaited, the caller's own wait of 1/60 s follows the inner
        // routine's end and adds start + 7.
        std::vector<Runner::Mark> expected = {{"timed", start + 2},
                                              {"next", start + 3},
                                              {"foreign", start + 4},
                                              {"until", start + 5},
                                              {"real", start + 6}};
        if (awaited)
            expected.push_back({"caller", start + 7});
        EXPECT_EQ(r.marks, expected);
        EXPECT_EQ(scheduler().routineCount(), 0u);
        // Removes this runner before the next pass starts one with the same name.
        r.gameObject().destroy();
        frames(1);
    }
}

TEST_F(RoutineTest, StoppingARoutineInsideAnAwaitedChildFreesBoth) {
    Runner& r = runner();
    const RoutineHandle h = r.startRoutine(r.parent());
    // One frame in, the child is still in the middle of its two waits and the parent is suspended
    // on it.
    frames(1);
    r.stopRoutine(h);
    EXPECT_FALSE(scheduler().isRunning(h));
    frames(5);
    // The two marks are "parent begins" and "child begins", both made before the first frame.
    EXPECT_EQ(r.marks.size(), 2u) << "neither the child nor the parent goes on";
    EXPECT_EQ(scheduler().routineCount(), 0u); // the sanitizer build checks both frames are freed
}

TEST_F(RoutineTest, StopAllEndsOnlyThisComponentsRoutines) {
    Runner& a = runner("A");
    Runner& b = runner("B");
    a.startRoutine(a.everyFrame(10));
    a.startRoutine(a.everyFrame(10));
    b.startRoutine(b.everyFrame(10));
    frames(1);
    a.stopAllRoutines();
    frames(2);
    // Two routines on one component each mark frame 1, hence the repeated number; both stop before
    // frame 2.
    EXPECT_EQ(a.framesOf("tick"), (std::vector<std::int64_t>{1, 1}));
    EXPECT_EQ(b.framesOf("tick"), (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(RoutineTest, ARoutineIsNotStartedOnAnInactiveObject) {
    Runner& r = runner("Sleeper");
    r.gameObject().setActive(false);
    // Calling steps() only creates the routine. Its body first runs when the scheduler starts it,
    // so a refused start leaves no mark.
    const RoutineHandle h = r.startRoutine(r.steps());
    EXPECT_FALSE(h);
    EXPECT_TRUE(r.marks.empty()) << "its body never runs";
    EXPECT_TRUE(logged("routine not started: object \"Sleeper\" is inactive"));
    frames(2);
    EXPECT_TRUE(r.marks.empty());
}

TEST_F(RoutineTest, ARoutineOperationStartsByName) {
    Runner& r = runner();
    // Looks up the operation registered in describe and starts it like a direct call, running its
    // first stretch at once.
    EXPECT_TRUE(r.startRoutine("Steps"));
    EXPECT_EQ(r.framesOf("first"), std::vector<std::int64_t>{0});
    frames(1);
    EXPECT_EQ(r.framesOf("second"), std::vector<std::int64_t>{1});

    // An unknown name gives an empty handle and a log line that names the object's path and the
    // component's type.
    EXPECT_FALSE(r.startRoutine("Nope"));
    EXPECT_TRUE(logged("startRoutine: /Runner:Runner has no routine \"Nope\""));
    // Probe has operations of both kinds: Ping exists but cannot be started as a routine, while
    // Wait can.
    Probe& p = attach<Probe>(spawn("P"));
    EXPECT_FALSE(p.startRoutine("Ping")) << "an operation that is not a routine";
    EXPECT_TRUE(p.startRoutine("Wait"));
}

} // namespace
} // namespace engine::test
