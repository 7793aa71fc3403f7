// Invocations by name: delays in game time, repeating rates, cancelling, due order.
#include "engine/meta/TypeBuilder.h"
#include "tests/engine/support/EngineFixture.h"

namespace engine::test {
namespace {

// Checks calls scheduled by operation name against the frame counter. Caller stores the frame
// number of each Tick and Tock, so a test schedules something, runs a number of frames and
// compares the stored numbers with the ones worked out from the delay. The expected numbers rest
// on 60 frames per second of game time, except where a test sets another rate. Caller's public
// fields switch on special behaviour, such as invoking again or cancelling from inside the call.
std::int64_t frameNow() {
    return Engine::current().time().frameCount;
}

class Caller : public Component {
  public:
    static void describe(meta::TypeBuilder<Caller>& t) {
        // Add is registered too, but it takes an int, which gives the tests a known name that
        // cannot be invoked without arguments.
        t.op("Tick", &Caller::tick).op("Tock", &Caller::tock).op("Add", &Caller::add);
    }
    std::vector<std::int64_t> ticks, tocks;
    bool reinvoke = false;
    // The count of ticks is never negative, so -1 means the component does not cancel itself.
    int cancelAfter = -1;
    // A negative value turns off the invoke in update.
    float delayInUpdate = -1.f;

    void update() override {
        if (delayInUpdate >= 0.f && frameNow() == 5)
            invoke("Tick", delayInUpdate);
    }
    void tick() {
        ticks.push_back(frameNow());
        recorder().push(gameObject().name(), "Tick");
        // If a call made here could run in the same frame, a zero delay would keep that frame from
        // ending.
        if (reinvoke)
            invoke("Tick", 0.f);
        // Compared after the push, so cancelAfter = 3 cancels from inside the third call.
        if (static_cast<int>(ticks.size()) == cancelAfter)
            cancelInvoke("Tick");
    }
    void tock() { tocks.push_back(frameNow()); }
    void add(int) {}
};

class InvokeTest : public EngineFixture {
  protected:
    InvokeTest() { registry.add<Caller>("Caller"); }
    Caller& caller(const char* name = "Caller") { return attach<Caller>(spawn(name)); }
};

TEST_F(InvokeTest, AnInvocationRunsOnceAfterItsDelayInGameTime) {
    struct Case {
        float scale;
        float delay;
        std::int64_t frame; // -1: not within 300 frames
    };
    // A frame adds scale/60 s of game time: 0.5 s takes 30 frames at scale 1, 60 at 0.5 and 15 at
    // 2. A negative delay acts like 0 and runs in the next frame. At scale 0.00001 the 300 frames
    // add only 0.00005 s, so nothing falls due.
    const Case cases[] = {
        {1.f, 0.5f, 30}, {0.5f, 0.5f, 60}, {2.f, 0.5f, 15},      {1.f, 0.f, 1},
        {1.f, -3.f, 1},  {0.f, 0.5f, -1},  {0.00001f, 0.5f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " at scale " << c.scale);
        Caller& k = caller();
        time().timeScale = c.scale;
        // The frame counter runs on from case to case, so expected frames are counted from here.
        const std::int64_t start = frameNow();
        k.invoke("Tick", c.delay);
        EXPECT_TRUE(k.isInvoking("Tick"));
        frames(300);
        EXPECT_EQ(k.ticks, c.frame < 0 ? std::vector<std::int64_t>{}
                                       : std::vector<std::int64_t>{start + c.frame});
        EXPECT_EQ(k.isInvoking("Tick"), c.frame < 0);
        // Cases that never fell due still have a pending call at this point.
        k.cancelInvoke();
        k.gameObject().destroy();
        time().timeScale = 1.f;
        frames(1);
    }
}

TEST_F(InvokeTest, AnInvocationMadeInAFrameNeverRunsInThatFrame) {
    Caller& fromUpdate = caller("FromUpdate");
    fromUpdate.delayInUpdate = 0.f;
    Caller& fromItself = caller("FromItself");
    fromItself.reinvoke = true;
    fromItself.invoke("Tick", 0.f);
    frames(8);
    // Invoked in the update of frame 5, so frame 6 is the earliest it may run.
    EXPECT_EQ(fromUpdate.ticks, std::vector<std::int64_t>{6});
    EXPECT_EQ(fromItself.ticks, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8}))
        << "an invocation that invokes itself again runs once a frame";
}

TEST_F(InvokeTest, ARepeatingInvocationRunsAsManyTimesAsFellDueSinceTheLastFrame) {
    struct Case {
        float delay, rate;
        int frames;
        std::size_t calls;
        int mostInAFrame;
    };
    // Sixty frames are one second. With delay and rate 0.005 that makes 200 calls, and 16.7 ms per
    // frame holds at most 4 of them. In the last case 6 frames are 0.1 s, with calls due at 0,
    // 0.003 and so on to 0.099, which is 34; the first frame takes the 6 due from 0 to 0.015.
    const Case cases[] = {
        {0.005f, 0.005f, 60, 200, 4}, // a period shorter than a frame keeps its rate
        {0.f, 0.5f, 60, 3, 1},        // at 0, 0.5 and 1.0
        {0.25f, 0.25f, 60, 4, 1},     {0.1f, 0.4f, 60, 3, 1}, {0.f, 0.003f, 6, 34, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << ", rate " << c.rate);
        Caller& k = caller();
        const std::int64_t start = frameNow();
        k.invokeRepeating("Tick", c.delay, c.rate);
        frames(c.frames);
        EXPECT_EQ(k.ticks.size(), c.calls);
        int most = 0;
        // Calls in one frame store the same number, so counting equal values gives the calls per
        // frame.
        for (std::int64_t f = start + 1; f <= frameNow(); ++f)
            most = std::max(most, static_cast<int>(std::count(k.ticks.begin(), k.ticks.end(), f)));
        EXPECT_EQ(most, c.mostInAFrame);
        EXPECT_TRUE(k.isInvoking("Tick"));
        k.gameObject().destroy();
        frames(1);
    }
}

TEST_F(InvokeTest, CancellingByNameStopsThatOperationOnlyAndCancellingAllStopsEvery) {
    Caller& k = caller();
    k.invokeRepeating("Tick", 0.f, 0.1f);
    k.invokeRepeating("Tock", 0.f, 0.1f);
    Caller& other = caller("Other");
    other.invokeRepeating("Tick", 0.f, 0.1f);
    frames(10);
    // Both components had the same dues so far, so this one count serves as the base for Tock and
    // for the other component as well.
    const std::size_t ticks = k.ticks.size();
    k.cancelInvoke("Tick");
    EXPECT_FALSE(k.isInvoking("Tick"));
    EXPECT_TRUE(k.isInvoking("Tock"));
    frames(30);
    EXPECT_EQ(k.ticks.size(), ticks);
    EXPECT_GT(k.tocks.size(), ticks);
    EXPECT_GT(other.ticks.size(), ticks)
        << "another component's invocation of the same name runs on";

    k.cancelInvoke();
    const std::size_t tocks = k.tocks.size();
    EXPECT_FALSE(k.isInvoking("Tock"));
    frames(30);
    EXPECT_EQ(k.tocks.size(), tocks);
    EXPECT_TRUE(other.isInvoking("Tick"));
}

TEST_F(InvokeTest, AnInvocationCancelledAndMadeAgainRunsOnlyAsTheNewOne) {
    Caller& k = caller();
    k.invoke("Tick", 1.f);
    k.cancelInvoke("Tick");
    k.invoke("Tick", 0.5f);
    // Long enough for the cancelled call, due at frame 60, to show up as a second entry if it were
    // still scheduled.
    frames(90);
    EXPECT_EQ(k.ticks, std::vector<std::int64_t>{30});
    EXPECT_FALSE(k.isInvoking("Tick"));
}

TEST_F(InvokeTest, IsInvokingHoldsWhileAnyInvocationOfTheOperationIsPending) {
    Caller& k = caller();
    EXPECT_FALSE(k.isInvoking("Tick"));
    EXPECT_FALSE(k.isInvoking("Nope"));
    // Due at frames 6 and 30, so the checks after 10 and 40 frames see one call pending and then
    // none.
    k.invoke("Tick", 0.1f);
    k.invoke("Tick", 0.5f);
    frames(10);
    EXPECT_EQ(k.ticks.size(), 1u);
    EXPECT_TRUE(k.isInvoking("Tick"));
    frames(30);
    EXPECT_EQ(k.ticks.size(), 2u);
    EXPECT_FALSE(k.isInvoking("Tick"));
    EXPECT_FALSE(k.isInvoking("Tock"));
}

TEST_F(InvokeTest, ARepeatingInvocationCanCancelItselfWhileRunning) {
    Caller& k = caller();
    k.cancelAfter = 3;
    // Four calls fall due in the first frame, at 0, 0.005, 0.01 and 0.015 s. The third one
    // cancels, so the fourth must be dropped although it is already due.
    k.invokeRepeating("Tick", 0.f, 0.005f);
    frames(10);
    EXPECT_EQ(k.ticks.size(), 3u);
    EXPECT_FALSE(k.isInvoking("Tick"));
}

TEST_F(InvokeTest, DueInvocationsOfAFrameRunInDueOrderAcrossComponents) {
    engine->setFrameRate(1); // everything below falls due in one frame
    Caller& a = caller("A");
    Caller& b = caller("B");
    Caller& c = caller("C");
    Caller& d = caller("D");
    a.invoke("Tick", 0.3f);
    b.invoke("Tick", 0.1f);
    c.invokeRepeating("Tick", 0.f, 0.25f);
    d.invoke("Tick", 0.1f); // same due as B, made later: after it
    a.invoke("Tick", 0.6f);
    frames(1);
    // By due time: C at 0, B and D at 0.1, C at 0.25, A at 0.3, C at 0.5, A at 0.6, C at 0.75 and
    // C at 1.0.
    const Entries expected = {{"C", "Tick"}, {"B", "Tick"}, {"D", "Tick"},
                              {"C", "Tick"}, {"A", "Tick"}, {"C", "Tick"},
                              {"A", "Tick"}, {"C", "Tick"}, {"C", "Tick"}};
    EXPECT_EQ(rec().entries(), expected);
}

TEST_F(InvokeTest, AnOperationThatCannotBeInvokedIsReportedAndNothingIsScheduled) {
    Caller& k = caller();
    k.invoke("Nope", 0.f);
    EXPECT_TRUE(logged("invoke: /Caller:Caller has no operation \"Nope\" without arguments"));
    // An operation that needs an argument is reported in the same words as an unknown one.
    k.invoke("Add", 0.f);
    EXPECT_TRUE(logged("invoke: /Caller:Caller has no operation \"Add\" without arguments"));
    EXPECT_EQ(scheduler().pendingInvocations(), 0u);

    k.gameObject().setActive(false);
    k.invoke("Tick", 0.f);
    EXPECT_EQ(scheduler().pendingInvocations(), 0u) << "an inactive object schedules nothing";
}

} // namespace
} // namespace engine::test

namespace engine::test {
namespace {

TEST_F(InvokeTest, AfterAReactivationAnOperationCanBeInvokedAfreshAndOnlyTheNewOneRuns) {
    Caller& k = caller();
    k.invoke("Tick", 0.5f);
    frames(10);
    k.gameObject().setActive(false);
    k.gameObject().setActive(true);
    ASSERT_FALSE(k.isInvoking("Tick"))
        << "a component checking before it invokes again must see false";
    // Made at frame 10 and due 60 frames later, at 70. The first call would have run at frame 30,
    // well within the frames that follow.
    k.invoke("Tick", 1.f);
    EXPECT_TRUE(k.isInvoking("Tick"));
    frames(100);
    EXPECT_EQ(k.ticks, std::vector<std::int64_t>{70});
    EXPECT_FALSE(k.isInvoking("Tick"));
}

} // namespace
} // namespace engine::test
