// The frame loop's timing rules: the nine steps in order, and the clocks.
#include "tests/engine/support/EngineFixture.h"

#include <cmath>

namespace engine::test {
namespace {

// Records physics steps (step 4) and frame steps (step 7) as a tween system would see them.
class StepSystem : public EngineSystem {
  public:
    // Turned off by tests that look only at the counters and deltas, so that long runs do not fill
    // the recorder.
    bool record = true;
    int fixedSteps = 0;
    float lastFixedDt = 0.f;
    // They start at -1 so that a frameStep that never ran cannot pass for one with a delta of
    // zero.
    float lastGameDelta = -1.f, lastRealDelta = -1.f;
    void fixedStep(float dt) override {
        ++fixedSteps;
        lastFixedDt = dt;
        if (record)
            recorder().push("physics", "step");
    }
    void frameStep(float gameDelta, float realDelta) override {
        lastGameDelta = gameDelta;
        lastRealDelta = realDelta;
        if (record)
            recorder().push("tweens", "frameStep");
    }
};

// Destroys its target in its first update, so the destroy lands in step 9 of that frame.
class Destroyer : public Component {
  public:
    Ref<GameObject> target;
    void update() override {
        // Update runs again in later frames, so the reference is resolved each time and an empty
        // one is skipped.
        if (GameObject* o = target.get())
            o->destroy();
    }
};

// Writes to the store from its destroy hook: step 9 commits after the destroys.
class SavesOnDestroy : public Component {
  public:
    void onDestroy() override { engine::run().prefs().setInt("saved", 1); }
};

// What each hook of a frame reads of the clocks.
class ClockReader : public Component {
  public:
    std::vector<std::int64_t> frames;
    std::vector<double> times;
    void start() override { read(); }
    void update() override { read(); }
    void lateUpdate() override { read(); }

  private:
    // Each call adds one entry to both lists, so equal indexes belong to the same hook.
    void read() {
        frames.push_back(engine::run().time().frameCount);
        times.push_back(engine::run().time().time);
    }
};

class FrameTest : public EngineFixture {};

TEST_F(FrameTest, EachFrameRunsItsNineStepsInOrder) {
    // At 50 frames per second a frame lasts 1/50 = 0.02 s, the length of one physics step, so the
    // expected list holds exactly one "physics" entry.
    engine->setFrameRate(50); // one physics step of 0.02 s per frame
    engine->addSystem(std::make_unique<StepSystem>());
    // The table has one entry, so the loadScene(0) below refers to "next".
    world().setBuildTable({"next"});
    world().setSceneBuilder(
        [](World& w, Scene& scene, const std::string&) -> std::optional<std::string> {
            GameObject& o = w.createUnbuilt("Loaded", nullptr, &scene);
            o.addComponent<Probe>();
            return std::nullopt;
        });

    // Keeper and Doomed are marked to outlive the scene load, while Old is left in the scene and
    // goes in step 2. Doomed carries a QuietProbe, which records no update or late update, so it
    // shows up only at its start and its end.
    GameObject& keeper = spawn("Keeper");
    Probe& probe = attach<Probe>(keeper);
    GameObject& doomed = spawn("Doomed");
    attach<QuietProbe>(doomed);
    attach<SavesOnDestroy>(doomed);
    // Keeper's update asks for the destroy in step 5, but Doomed's disable and destroy are
    // expected only in step 9, after all late updates.
    attach<Destroyer>(keeper).target = Ref<GameObject>(doomed);
    world().dontDestroyOnLoad(keeper);
    world().dontDestroyOnLoad(doomed);
    attach<QuietProbe>(spawn("Old"));

    // A delay of zero does not run the operation at once: it waits for step 6 of the coming frame.
    // The routine started next resumes in the same step, after the invoked operation.
    probe.invoke("Ping", 0.f);
    probe.startRoutine(probe.waitAFrame());
    world().loadScene(0);
    // Cleared last, so the awake and enable entries from the setup are gone and the list covers
    // the one frame alone.
    rec().clear();

    frames(1);

    // Keeper and Doomed have a start but no awake, since they woke during the setup above. Within
    // a step, objects follow the order they were created in: Keeper, Doomed, Loaded.
    const Entries expected = {
        {"Old", "disable"},       {"Old", "destroy"},                            // 2
        {"Loaded", "awake"},      {"Loaded", "enable"},                          // 2
        {"Keeper", "start"},      {"Doomed", "start"},      {"Loaded", "start"}, // 3
        {"physics", "step"},                                                     // 4
        {"Keeper", "update"},     {"Loaded", "update"},                          // 5
        {"Keeper", "Ping"},       {"Keeper", "waited"},                          // 6
        {"tweens", "frameStep"},                                                 // 7
        {"Keeper", "lateUpdate"}, {"Loaded", "lateUpdate"}, {"Keeper", "ik"},
        {"Loaded", "ik"},                                // 8
        {"Doomed", "disable"},    {"Doomed", "destroy"}, // 9
    };
    EXPECT_EQ(rec().entries(), expected);
    // The value shows that the destroy hook ran; the zero pending writes show that the commit came
    // after it and not before.
    EXPECT_EQ(prefs.getInt("saved", 0), 1);
    EXPECT_EQ(prefs.pendingWrites(), 0u)
        << "the destroy hook's write is committed in the same frame";
}

TEST_F(FrameTest, EveryHookOfAFrameReadsTheClocksOfThatFrame) {
    // Four frames pass first, so the reader's first frame is the fifth. Its start, update and late
    // update should each read frame 5 and a time of 5/60 s.
    frames(4);
    ClockReader& reader = attach<ClockReader>(spawn("Reader"));
    frames(1);
    EXPECT_EQ(reader.frames, (std::vector<std::int64_t>{5, 5, 5}));
    for (double t : reader.times)
        EXPECT_NEAR(t, 5.0 / 60.0, 1e-12);
}

TEST_F(FrameTest, GameClockFollowsTheTimeScaleAndRealClockDoesNot) {
    struct Case {
        float scale;
        int frames;
        double gameTime, realTime;
        float gameDelta;
    };
    // For example, scale 2 over 30 frames gives 30/60 = 0.5 s of real time, 1 s of game time and a
    // last game delta of 1/30 s. A very small scale must still add up, and zero must stop the game
    // clock while frames go on counting.
    const Case cases[] = {
        {1.f, 60, 1.0, 1.0, 1.f / 60}, {0.5f, 60, 0.5, 1.0, 1.f / 120},
        {2.f, 30, 1.0, 0.5, 1.f / 30}, {0.00001f, 60, 0.00001, 1.0, 0.00001f / 60},
        {0.f, 60, 0.0, 1.0, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        // Each case gets its own log, clock and store, so no time carries over. They are declared
        // before the engine and are therefore destroyed after it.
        Log caseLog;
        // The clock has to start at zero, because the last check compares its absolute value with
        // the elapsed time: 0.5 s must read as 500000 microseconds.
        WallClock caseClock = WallClock::fixed(0, 0);
        Prefs casePrefs = Prefs::inMemory();
        Engine e(registry, Device{casePrefs, caseClock, caseLog});
        e.time().timeScale = c.scale;
        e.runFrames(c.frames);
        EXPECT_NEAR(e.time().time, c.gameTime, 1e-9);
        EXPECT_NEAR(e.time().realtime, c.realTime, 1e-9);
        EXPECT_FLOAT_EQ(e.time().deltaTime, c.gameDelta);
        EXPECT_FLOAT_EQ(e.time().unscaledDeltaTime, 1.f / 60);
        EXPECT_EQ(e.time().frameCount, c.frames);
        // The device's wall clock runs on by real time.
        EXPECT_EQ(caseClock.utcMicros(), static_cast<std::int64_t>(std::llround(c.realTime * 1e6)));
    }
}

TEST_F(FrameTest, TheSmoothedDeltaSeedsOnTheFirstFrameAndFollowsChangesGradually) {
    frames(1);
    // The first frame sets the smoothed value to its own delta. Blending up from zero would give
    // less than 1/60 here.
    EXPECT_FLOAT_EQ(time().smoothDeltaTime, 1.f / 60);
    frames(10);
    EXPECT_FLOAT_EQ(time().smoothDeltaTime, 1.f / 60);

    // Halving the scale drops the game delta from 1/60 to 1/120 at once. The smoothed value must
    // lie strictly between the two after one frame, and be within 1e-6 of the new delta after 60
    // more.
    time().timeScale = 0.5f;
    frames(1);
    EXPECT_FLOAT_EQ(time().deltaTime, 1.f / 120);
    EXPECT_LT(time().smoothDeltaTime, 1.f / 60);
    EXPECT_GT(time().smoothDeltaTime, 1.f / 120) << "one slow frame only moves it part of the way";
    frames(60);
    EXPECT_NEAR(time().smoothDeltaTime, 1.f / 120, 1e-6);
}

TEST_F(FrameTest, PhysicsStepsConsumeTheAccumulatedGameTimeInFixedSteps) {
    struct Case {
        double fps;
        float scale;
        int frames;
        int steps;
    };
    // Time that does not fill a step is kept for later frames: two frames at 60 fps give 0.0333 s,
    // which is one step of 0.02 s with 0.0133 s left over. Three frames at 30 fps give 0.1 s,
    // which is five steps.
    const Case cases[] = {
        {60, 1.f, 1, 0},   // 0.0167 s: not a whole step yet
        {60, 1.f, 2, 1},   // 0.0333 s
        {60, 1.f, 60, 50}, // 1 s
        {60, 0.5f, 60, 25},  {60, 0.f, 60, 0},      {50, 1.f, 50, 50}, // a step a frame
        {30, 1.f, 3, 5},                                               // several steps in one frame
        {120, 1.f, 120, 50}, {60, 1.f, 6000, 5000}, // summed rounding does not lose or gain a step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.fps << " fps x" << c.scale << ", " << c.frames << " frames");
        Log caseLog;
        WallClock caseClock;
        Prefs casePrefs = Prefs::inMemory();
        Engine e(registry, Device{casePrefs, caseClock, caseLog});
        StepSystem& steps = e.addSystem(std::make_unique<StepSystem>());
        steps.record = false;
        e.setFrameRate(c.fps);
        e.time().timeScale = c.scale;
        e.runFrames(c.frames);
        EXPECT_EQ(steps.fixedSteps, c.steps);
        EXPECT_EQ(e.time().physicsSteps, c.steps);
        // With no step run, lastFixedDt is still its initial zero, so it is checked only when
        // steps are expected. The time scale changes how many steps run, not their length.
        if (c.steps > 0) {
            EXPECT_FLOAT_EQ(steps.lastFixedDt, 0.02f);
        }
    }
}

TEST_F(FrameTest, FrameStepsGetThisFramesGameAndRealDeltas) {
    StepSystem& steps = engine->addSystem(std::make_unique<StepSystem>());
    steps.record = false;
    // The scale reaches only the first of the two arguments: 0.25/60 for the game, 1/60 for real
    // time.
    time().timeScale = 0.25f;
    frames(1);
    EXPECT_FLOAT_EQ(steps.lastGameDelta, 0.25f / 60);
    EXPECT_FLOAT_EQ(steps.lastRealDelta, 1.f / 60);
}

TEST_F(FrameTest, TheTimeTypeReadsAndSetsTheRunningEnginesClocks) {
    const meta::TypeInfo* type = registry.find("Time");
    ASSERT_NE(type, nullptr);
    frames(3);
    // The members are static, so the instance is null. number() lets whole-number and float
    // members go through the same comparison.
    auto read = [&](const char* name) {
        const meta::FieldInfo* f = type->field(name);
        EXPECT_NE(f, nullptr) << name;
        meta::Value v;
        std::string error;
        EXPECT_TRUE(meta::readMember(*type, nullptr, *f, v, error)) << error;
        return v.number();
    };
    EXPECT_EQ(read("frameCount"), 3);
    EXPECT_NEAR(read("time"), 3.0 / 60, 1e-6);
    EXPECT_NEAR(read("fixedDeltaTime"), 0.02, 1e-7);

    std::string error;
    const meta::FieldInfo* scale = type->field("timeScale");
    ASSERT_TRUE(meta::writeMember(*type, nullptr, *scale, meta::Value(0.5), error)) << error;
    EXPECT_FLOAT_EQ(time().timeScale, 0.5f);
    // The write itself succeeds: the value is clamped to zero rather than refused, unlike the
    // write to frameCount below, which fails with a reason.
    ASSERT_TRUE(meta::writeMember(*type, nullptr, *scale, meta::Value(-2), error)) << error;
    EXPECT_FLOAT_EQ(time().timeScale, 0.f) << "a negative scale stops the clock";

    EXPECT_FALSE(
        meta::writeMember(*type, nullptr, *type->field("frameCount"), meta::Value(9), error));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
}

TEST_F(FrameTest, ShutdownRunsDisableThenDestroyForEveryObjectIncludingSurvivorsOnce) {
    // Survivor is created first but expected last: shutdown takes the scene's objects before those
    // kept across loads. Each object gets both its hooks before the next one's turn.
    GameObject& survivor = spawn("Survivor");
    attach<QuietProbe>(survivor);
    world().dontDestroyOnLoad(survivor);
    attach<QuietProbe>(spawn("Plain"));
    frames(1);
    rec().clear();
    engine->shutdown();
    // The second call must add nothing, so the expected list holds each pair of hooks once.
    engine->shutdown();
    const Entries expected = {{"Plain", "disable"},
                              {"Plain", "destroy"},
                              {"Survivor", "disable"},
                              {"Survivor", "destroy"}};
    EXPECT_EQ(rec().entries(), expected);
}

} // namespace
} // namespace engine::test
