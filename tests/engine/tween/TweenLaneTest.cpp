// Tweens in the middle of a plain pass run in lanes, kind by kind, apart from the general path
// that starts, ends, loops and reports them. What that split could break: values (a lane must
// give exactly what the general path gives), handles whose rows moved, callbacks that change
// other tweens in the frame they run, and the order of completions.
#include "tests/engine/tween/TweenFixture.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine::test {
namespace {

using namespace engine::tween;

class TweenLaneTest : public TweenFixture {};

// A float through a setter that only stores it: every tween made here shares one lane.
struct Plain {
    float value = 0.f;
    Tween start(TweenManager& tm, float end, float duration) {
        return tm.to([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};

// Each kind of lane beside its twin, which an onUpdate keeps on the general path for good:
// frame by frame the two must agree to the bit, for every kind and several curves.
TEST_F(TweenLaneTest, ALaneGivesExactlyTheValuesTheGeneralPathGives) {
    using Read = std::function<Vec3()>;
    std::deque<float> floats;
    std::deque<Color> colours;
    struct Case {
        const char* name;
        std::function<Read(Ease, bool reporting)> start;
    };
    auto reportIf = [](Tween t, bool reporting) {
        if (reporting)
            t.onUpdate([] {});
    };
    const std::vector<Case> cases = {
        {"float",
         [&](Ease ease, bool reporting) -> Read {
             float* v = &floats.emplace_back(0.25f);
             reportIf(tm().to([v] { return *v; }, [v](float x) { *v = x; }, 7.5f, 1.7f).ease(ease),
                      reporting);
             return [v] { return Vec3(*v); };
         }},
        {"colour",
         [&](Ease ease, bool reporting) -> Read {
             Color* c = &colours.emplace_back(Color{0.1f, 0.2f, 0.3f, 1.f});
             reportIf(tm().to([c] { return *c; }, [c](Color x) { *c = x; },
                              Color{0.9f, 0.4f, 0.7f, 0.f}, 1.3f)
                          .ease(ease),
                      reporting);
             return [c] { return Vec3(c->g, c->b, c->a); };
         }},
        {"scale of a target",
         [&](Ease ease, bool reporting) -> Read {
             GameObject& o = spawn("scaled");
             reportIf(tm().scale(o, Vec3(2.f, 3.f, 0.5f), 1.9f).ease(ease), reporting);
             return [&o] { return o.transform().localScale(); };
         }},
        {"anchored position, real time",
         [&](Ease ease, bool reporting) -> Read {
             GameObject& o = spawn("slid");
             o.transform().setRect(true);
             reportIf(tm().anchorPos(o, Vec2(-40.f, 13.f), 2.3f).ease(ease).realtime(), reporting);
             return [&o] {
                 const Vec2 a = o.transform().anchoredPosition();
                 return Vec3(a.x, a.y, 0.f);
             };
         }},
        {"rotation the short way, delayed",
         [&](Ease ease, bool reporting) -> Read {
             GameObject& o = spawn("turned");
             o.transform().setLocalEulerAngles(Vec3(10.f, 350.f, 0.f));
             reportIf(tm().localRotate(o, Vec3(300.f, 20.f, 45.f), 1.1f).ease(ease).delay(0.3f),
                      reporting);
             return [&o] { return o.transform().localEulerAngles(); };
         }},
    };
    engine->setFrameRate(60);
    time().timeScale = 0.7f; // game deltas that are not exact in binary
    for (const Case& c : cases)
        for (const Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InOutBack, Ease::OutBounce}) {
            SCOPED_TRACE(std::string(c.name) + ", " + easeName(ease));
            const Read inLane = c.start(ease, false);
            const Read general = c.start(ease, true);
            for (int frame = 0; frame < 150; ++frame) {
                frames(1);
                ASSERT_EQ(inLane(), general()) << "frame " << frame;
            }
        }
}

TEST_F(TweenLaneTest, AHandleStillNamesItsTweenAfterTheRowsBeforeItCloseUp) {
    std::vector<Plain> values(6);
    std::vector<Tween> handles;
    for (Plain& p : values)
        handles.push_back(p.start(tm(), 10.f, 2.f).ease(Ease::Linear));
    frames(1); // every one started, and in its lane
    handles[0].kill();
    handles[2].kill();
    frames(1); // the two rows go at the start of this frame step; the others move up
    int completed = 0;
    handles[5].onComplete([&] { ++completed; }).complete();
    EXPECT_EQ(values[5].value, 10.f);
    EXPECT_EQ(completed, 1);
    handles[3].ease(Ease::InQuad);
    frames(1);
    EXPECT_EQ(values[1].value, 3.75f);
    EXPECT_EQ(values[3].value, 10.f * 0.375f * 0.375f); // its own curve, from this move on
    frames(5);
    EXPECT_EQ(values[0].value, 1.25f); // killed after one frame of eight
    EXPECT_EQ(values[2].value, 1.25f);
    for (const int i : {1, 3, 4}) {
        EXPECT_EQ(values[i].value, 10.f) << i;
        EXPECT_FALSE(handles[i].isActive()) << i;
    }
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tm().activeCount(), 0u);
}

TEST_F(TweenLaneTest, ACompletionThatKillsAndStartsTweensActsInTheFrameItRuns) {
    Plain early, late, started;
    std::vector<std::string> order;
    Tween lateTween; // made after the one whose completion kills it
    const Tween ender = early.start(tm(), 1.f, 0.5f).ease(Ease::Linear).onComplete([&] {
        order.push_back("ender");
        lateTween.kill();
        started.start(tm(), 4.f, 1.f).ease(Ease::Linear).onComplete([&] {
            order.push_back("started");
        });
    });
    lateTween =
        late.start(tm(), 8.f, 2.f).ease(Ease::Linear).onComplete([&] { order.push_back("late"); });
    frames(2); // the ender ends in the second frame
    EXPECT_FALSE(ender.isActive());
    EXPECT_FALSE(lateTween.isActive());
    // A plain tween mid-pass had already moved this frame when the completion ran.
    EXPECT_EQ(late.value, 2.f);
    EXPECT_EQ(started.value, 0.f); // made during the frame: moves from the next
    frames(1);
    EXPECT_EQ(started.value, 1.f);
    frames(8);
    EXPECT_EQ(late.value, 2.f);
    EXPECT_EQ(started.value, 4.f);
    EXPECT_EQ(order, (std::vector<std::string>{"ender", "started"}));
}

// Tweens of every kind ending in one frame fire their completions in creation order, whatever
// the order their kinds were first used in, and whether or not one left its lane on the way.
TEST_F(TweenLaneTest, CompletionsOfEveryKindFireInCreationOrder) {
    using Maker = std::function<Tween(TweenManager&, std::vector<std::string>&)>;
    struct Kind {
        const char* name;
        Maker make;
    };
    float f = 0.f;
    int n = 0;
    Color c{};
    GameObject& o = spawn("o");
    GameObject& p = spawn("p");
    const std::vector<Kind> kinds = {
        {"float",
         [&](TweenManager& tm, std::vector<std::string>&) {
             return tm.to([&] { return f; }, [&](float v) { f = v; }, 1.f, 1.f);
         }},
        {"int",
         [&](TweenManager& tm, std::vector<std::string>&) {
             return tm.to([&] { return n; }, [&](int v) { n = v; }, 9, 1.f);
         }},
        {"colour",
         [&](TweenManager& tm, std::vector<std::string>&) {
             return tm.to([&] { return c; }, [&](Color v) { c = v; }, Color{1.f, 1.f, 1.f, 1.f},
                          1.f);
         }},
        {"move",
         [&](TweenManager& tm, std::vector<std::string>&) { return tm.move(o, Vec3(1.f), 1.f); }},
        {"scale",
         [&](TweenManager& tm, std::vector<std::string>&) { return tm.scale(p, 2.f, 1.f); }},
        {"changed mid-way",
         [&](TweenManager& tm, std::vector<std::string>&) {
             return tm.to([&] { return f; }, [&](float v) { f = v; }, 1.f, 1.f);
         }},
    };
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {3, 0, 5, 1, 4, 2}, {2, 5, 0, 4, 1, 3}};
    for (const auto& order : orders) {
        std::vector<std::string> fired, expected;
        Tween changed;
        for (const int k : order) {
            Tween t = kinds[k].make(tm(), fired);
            t.onComplete([&fired, name = kinds[k].name] { fired.push_back(name); });
            if (k == 5)
                changed = t;
            expected.push_back(kinds[k].name);
        }
        frames(2);
        changed.ease(Ease::InQuad); // out of its lane, back in at its next move
        frames(1);
        EXPECT_TRUE(fired.empty());
        frames(1); // all end at 1 s
        EXPECT_EQ(fired, expected);
        EXPECT_EQ(tm().activeCount(), 0u);
    }
}

TEST_F(TweenLaneTest, ChangesToARunningTweenTakeEffectAtItsNextMove) {
    time().timeScale = 0.f;
    Plain paused, switched, reported;
    int updates = 0;
    const Tween a = paused.start(tm(), 1.f, 1.f).ease(Ease::Linear).realtime();
    const Tween b = switched.start(tm(), 1.f, 1.f).ease(Ease::Linear).realtime();
    const Tween c = reported.start(tm(), 1.f, 1.f).ease(Ease::Linear).realtime();
    frames(1);
    b.realtime(false); // now on game time, which stands still
    c.onUpdate([&] { ++updates; });
    a.delay(0.5f); // moves back by half a second: the next frames replay it
    frames(1);
    EXPECT_EQ(switched.value, 0.25f);
    EXPECT_EQ(reported.value, 0.5f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(paused.value, 0.f); // half a second later now: back at its start
    frames(3);
    EXPECT_EQ(paused.value, 0.75f);
    EXPECT_EQ(reported.value, 1.f);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(switched.value, 0.25f);
    EXPECT_TRUE(b.isActive());
}

// A setter that starts more tweens of its own kind while its lane runs: rows are added to a
// lane that is being walked (past a full block), and the new tweens move from the next frame.
TEST_F(TweenLaneTest, ASetterMayStartTweensOfItsOwnKindWhileItsLaneRuns) {
    constexpr int kFirst = 300; // more than one block of rows
    std::vector<float> values(2 * kFirst, 0.f);
    int spawned = 0;
    std::function<void(float*, bool)> start = [&](float* v, bool spawns) {
        tm().to([v] { return *v; },
                [&, v, spawns](float x) {
                    *v = x;
                    // From its second move, the first in its lane.
                    if (spawns && x > 0.3f && spawned < kFirst)
                        start(&values[kFirst + spawned++], false);
                },
                1.f, 1.f)
            .ease(Ease::Linear);
    };
    for (int i = 0; i < kFirst; ++i)
        start(&values[i], true);
    frames(1);
    EXPECT_EQ(spawned, 0);
    frames(1);
    EXPECT_EQ(spawned, kFirst);
    EXPECT_EQ(values[kFirst], 0.f);
    frames(1);
    EXPECT_EQ(values[kFirst], 0.25f);
    EXPECT_EQ(values[2 * kFirst - 1], 0.25f);
    EXPECT_EQ(values[0], 0.75f);
    frames(3);
    EXPECT_EQ(values[0], 1.f);
    EXPECT_EQ(values[2 * kFirst - 1], 1.f);
    EXPECT_EQ(tm().activeCount(), 0u);
}

} // namespace
} // namespace engine::test
