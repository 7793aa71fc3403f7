// Single tweens: values over time, loops, clocks, callbacks, killing, targets, integers.
#include "tests/engine/tween/TweenFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace engine::test {
namespace {

using namespace engine::tween;

// Adds nothing to TweenFixture. GoogleTest builds a new fixture for each test, so each one begins
// at frame 0 with a manager of its own and a frame step of 0.25 s.
class TweenTest : public TweenFixture {};

// The angle from b to a, in (-180, 180].
float angleBetween(float a, float b) {
    // Lets rotation tests compare angles that are written differently: 315 and -45 are 360 apart
    // and come out as 0. A small negative error that wraps to 359.9995 comes back as -0.0005, so a
    // check around 0 still holds.
    const float d = math::wrapDegrees(a - b);
    return d > 180.f ? d - 360.f : d;
}

TEST_F(TweenTest, AFloatTweenRunsFromItsStartValueToExactlyItsEnd) {
    Tracked x;
    x.value = 2.f;
    int completed = 0;
    const TweenHandle h =
        tm().to(x.getter(), x.setter(), 10.f, 1.f).ease(Ease::Linear).onComplete([&] {
            ++completed;
        });
    EXPECT_TRUE(h.isActive());
    frames(4);
    // From 2 to 10 is 8 units, 2 per frame. The start value itself is not written, because the
    // first update already comes a quarter of the way in.
    EXPECT_EQ(x.seen, (std::vector<float>{4.f, 6.f, 8.f, 10.f}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.isActive());
    // Frames past the end show that a finished tween neither writes nor completes again.
    frames(2);
    EXPECT_EQ(x.seen.size(), 4u);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ATweenThatNamesNoEaseFollowsTheDefaultCurve) {
    Tracked x;
    tm().to(x.getter(), x.setter(), 1.f, 1.f);
    frames(2);
    // The second frame is at exactly 0.5, so no tolerance is needed; the literal below is OutQuad
    // there, 1 - 0.5 * 0.5.
    EXPECT_EQ(x.value, easeFunction(kDefaultEase)(0.5f));
    EXPECT_EQ(x.value, 0.75f);
}

// Makes a tween in its first update (frame step 5) and notes the frames it moves in.
class StartsATween : public Component {
  public:
    Tracked x;
    // Negative until the tween is made, which also serves as the guard in update().
    std::int64_t madeIn = -1;
    std::vector<std::int64_t> movedIn;
    void update() override {
        // update() runs every frame; without this exit each one would add another tween writing to
        // `x`.
        if (madeIn >= 0)
            return;
        madeIn = engine::run().time().frameCount;
        engine::run()
            .system<TweenManager>()
            ->to(x.getter(), x.setter(), 1.f, 1.f)
            .ease(Ease::Linear)
            .onUpdate([this] { movedIn.push_back(engine::run().time().frameCount); });
    }
};

TEST_F(TweenTest, ATweenMadeDuringAFrameFirstMovesInTheNextFrame) {
    StartsATween& starter = attach<StartsATween>(spawn("starter"));
    frames(3);
    EXPECT_EQ(starter.madeIn, 1);
    // Made in frame 1 and first moved in frame 2. The values start at 0.25, so the waiting frame
    // is not added to the elapsed time either.
    EXPECT_EQ(starter.movedIn, (std::vector<std::int64_t>{2, 3}));
    EXPECT_EQ(starter.x.seen, (std::vector<float>{0.25f, 0.5f}));

    // Made by a completion callback, in frame step 7 itself.
    Tracked first, second;
    std::int64_t madeIn = -1;
    // Three frames have passed, so this 0.5 s tween moves in frames 4 and 5 and its completion
    // makes the second tween in frame 5.
    tm().to(first.getter(), first.setter(), 1.f, 0.5f).onComplete([&] {
        madeIn = time().frameCount;
        tm().to(second.getter(), second.setter(), 1.f, 1.f).ease(Ease::Linear);
    });
    frames(2);
    EXPECT_EQ(madeIn, 5);
    // The manager is already going through its tweens when the callback adds this one, and still
    // leaves it for the next frame.
    EXPECT_TRUE(second.seen.empty());
    frames(1);
    EXPECT_EQ(second.seen, (std::vector<float>{0.25f}));
}

TEST_F(TweenTest, ARealTimeTweenCompletesWhileAGameTimeOneBarelyMovesUnderATinyTimeScale) {
    // Small but not zero: game time still advances, by 0.0000025 s a frame, so the game-time tween
    // must show some movement.
    time().timeScale = 0.00001f;
    Tracked real, realByUpdateFlag, game, gameDelayed;
    int realDone = 0, gameDelayedStarts = 0;
    tm().to(real.getter(), real.setter(), 1.f, 1.f).delay(0.5f).realtime().onComplete([&] {
        ++realDone;
    });
    // setUpdate(true) has to have the same effect as realtime(), delay included.
    tm().to(realByUpdateFlag.getter(), realByUpdateFlag.setter(), 1.f, 1.f)
        .delay(0.5f)
        .setUpdate(true);
    tm().to(game.getter(), game.setter(), 1.f, 1.f).ease(Ease::Linear);
    tm().to(gameDelayed.getter(), gameDelayed.setter(), 1.f, 1.f).delay(0.5f).onStart([&] {
        ++gameDelayedStarts;
    });
    frames(6); // 1.5 s of real time
    EXPECT_EQ(real.value, 1.f);
    // Writes at 0.5, 0.75, 1, 1.25 and 1.5 s. The first one is the start value, since the delay
    // ends exactly on a frame.
    EXPECT_EQ(real.seen.size(), 5u); // from the frame its half-second delay ends (at 0.5 s)
    EXPECT_EQ(realDone, 1);
    EXPECT_EQ(realByUpdateFlag.value, 1.f);
    EXPECT_GT(game.value, 0.f);
    EXPECT_LT(game.value, 1e-4f);
    // The delay runs on the tween's own clock: 1.5 s of real time is only 0.000015 s of game time,
    // far short of the 0.5 s delay.
    EXPECT_TRUE(gameDelayed.seen.empty());
    EXPECT_EQ(gameDelayedStarts, 0);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayEndsAndOnStartFiresOnceBeforeTheFirstUpdate) {
    Tracked x;
    std::vector<std::string> events;
    // `x` is 0 here. Reading the start value at creation would make the tween run from 0 instead
    // of the 6 set below.
    tm().to(x.getter(), x.setter(), 10.f, 1.f)
        .ease(Ease::Linear)
        .delay(0.5f)
        .loops(2)
        .onStart(
            [&] { events.push_back("start from " + std::to_string(static_cast<int>(x.value))); })
        .onUpdate([&] { events.push_back("update " + std::to_string(x.value).substr(0, 4)); });
    frames(1);
    x.value = 6.f; // changed during the delay: the tween starts from here
    frames(3);
    // The delay ends in the second frame, which writes the start value 6. After that the 4 units
    // to 10 take four frames, 1 per frame.
    EXPECT_EQ(events, (std::vector<std::string>{"start from 6", "update 6.00", "update 7.00",
                                                "update 8.00"}));
    frames(8);
    // The delay and two passes take 2.5 s, or ten frames, so all twelve frames cover the restart
    // as well. onStart belongs to the tween and not to a pass.
    EXPECT_EQ(std::count(events.begin(), events.end(), "start from 6"), 1);
    EXPECT_EQ(x.value, 10.f);
}

struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    // Its length is also the frame in which the tween has to complete.
    std::vector<float> values; // one per frame of 0.25 s, for 0 -> 1 over 1 s, linear
};

TEST_F(TweenTest, LoopsRestartYoyoOrIncrementAndCompleteAfterTheirLastPass) {
    // At the seam, 1 s, a restarting tween already shows the new pass's 0, while a yoyo shows its
    // turning point 1. An even yoyo ends back at the start and an odd one at the end. Incremental
    // carries on from where the pass before ended, so its second pass goes from 1 to 2.
    const LoopCase cases[] = {
        {"restart", LoopType::Restart, 2, {.25f, .5f, .75f, 0.f, .25f, .5f, .75f, 1.f}},
        {"yoyo even", LoopType::Yoyo, 2, {.25f, .5f, .75f, 1.f, .75f, .5f, .25f, 0.f}},
        {"yoyo odd",
         LoopType::Yoyo,
         3,
         {.25f, .5f, .75f, 1.f, .75f, .5f, .25f, 0.f, .25f, .5f, .75f, 1.f}},
        {"incremental", LoopType::Incremental, 2, {.25f, .5f, .75f, 1.f, 1.25f, 1.5f, 1.75f, 2.f}},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tracked x;
        std::vector<std::int64_t> completedIn;
        // The frame count runs on through all the cases, so completion is measured from here.
        const std::int64_t begin = time().frameCount;
        tm().to(x.getter(), x.setter(), 1.f, 1.f)
            .ease(Ease::Linear)
            .loops(c.loops, c.type)
            .onComplete([&] { completedIn.push_back(time().frameCount - begin); });
        // The three spare frames would expose an extra write or a second completion.
        frames(static_cast<int>(c.values.size()) + 3);
        EXPECT_EQ(x.seen, c.values);
        EXPECT_EQ(completedIn,
                  (std::vector<std::int64_t>{static_cast<std::int64_t>(c.values.size())}));
    }
}

TEST_F(TweenTest, AnEndlessLoopNeverCompletesAndCompletingItOnlyKillsIt) {
    Tracked x;
    int completed = 0;
    const TweenHandle h =
        tm().to(x.getter(), x.setter(), 1.f, 0.5f).loops(-1, LoopType::Yoyo).onComplete([&] {
            ++completed;
        });
    // 401 frames are 100.25 s, or 200 passes and a half. Stopping in mid-swing, at 0.75 on the
    // default curve, matters: a jump to either end of the swing would change the value.
    frames(401);
    EXPECT_TRUE(h.isActive());
    EXPECT_EQ(completed, 0);
    const float before = x.value;
    h.complete(); // an endless loop has no end to jump to
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(completed, 0);
    frames(3);
    EXPECT_EQ(x.value, before);
}

TEST_F(TweenTest, KillLeavesTheCurrentValueAndKillWithCompleteJumpsToTheEndAndFiresOnComplete) {
    Tracked a, b;
    int doneA = 0, doneB = 0;
    const TweenHandle ha =
        tm().to(a.getter(), a.setter(), 10.f, 1.f).ease(Ease::Linear).onComplete([&] { ++doneA; });
    const TweenHandle hb =
        tm().to(b.getter(), b.setter(), 10.f, 1.f).ease(Ease::Linear).onComplete([&] { ++doneB; });
    frames(1);
    ha.kill();
    // Acts at once, without waiting for a frame: the end value is written and onComplete fires
    // inside the call, as the checks below need.
    hb.kill(true);
    EXPECT_EQ(a.value, 2.5f);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(b.value, 10.f);
    EXPECT_EQ(doneB, 1);
    frames(4);
    EXPECT_EQ(a.seen, (std::vector<float>{2.5f}));
    EXPECT_EQ(b.seen, (std::vector<float>{2.5f, 10.f}));
    // The handle has outlived its tween, so this call does nothing and the completion count stays
    // at 1.
    hb.complete(); // already over
    EXPECT_EQ(doneB, 1);
}

TEST_F(TweenTest, CompletingJumpsToWhereTheLastPassEndsEvenDuringTheDelay) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float end;
    };
    // All run from 1 towards 3. An even yoyo returns to 1, an odd one stops at 3, and three
    // incremental passes of 2 units end at 1 + 3 * 2 = 7.
    const Case cases[] = {
        {"once", 1, LoopType::Restart, 3.f},
        {"yoyo even", 2, LoopType::Yoyo, 1.f},
        {"yoyo odd", 3, LoopType::Yoyo, 3.f},
        {"incremental", 3, LoopType::Incremental, 7.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tracked x;
        x.value = 1.f;
        std::vector<std::string> events;
        const TweenHandle h = tm().to(x.getter(), x.setter(), 3.f, 1.f)
                                  .delay(5.f)
                                  .loops(c.loops, c.type)
                                  .onStart([&] { events.push_back("start"); })
                                  .onComplete([&] { events.push_back("complete"); });
        // One frame is far short of the 5 s delay, so the tween has not read its start value yet.
        // complete() has to read it first, or the yoyo and incremental ends would be wrong.
        frames(1);
        h.complete();
        EXPECT_EQ(x.value, c.end);
        // onStart fires even though the tween never moved, so a callback pair that sets up and
        // cleans up stays balanced.
        EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
    }
}

TEST_F(TweenTest, TweensCompletingInOneFrameFireInCreationOrder) {
    std::vector<std::string> order;
    float sink = 0.f;
    auto make = [&](const char* name, float duration) {
        // All three tweens share one sink, whose value is not checked. `name` is captured by
        // value, as it is a parameter that ends with the call to make().
        tm().to([&] { return sink; }, [&](float v) { sink = v; }, 1.f, duration)
            .onComplete([&order, name] { order.push_back(name); });
    };
    // All three end in the fourth frame (0.75 s < duration <= 1 s), shortest not first.
    make("first", 1.f);
    make("second", 0.8f);
    make("third", 0.9f);
    frames(3);
    EXPECT_TRUE(order.empty());
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(TweenTest, KillTweensOfStopsEveryTweenOnThatObjectIncludingDelayedOnes) {
    GameObject& a = spawn("a");
    GameObject& b = spawn("b");
    int completed = 0;
    tm().scale(a, 2.f, 1.f).onComplete([&] { ++completed; });
    // Still in its delay when the kill comes. It has to be counted and stopped as well, or it
    // would move the object at 3 s.
    tm().move(a, Vec3(5.f, 0.f, 0.f), 1.f).delay(3.f).onComplete([&] { ++completed; });
    tm().scale(b, 2.f, 1.f);
    frames(1);
    // Taken halfway through, so the later check shows that the kill neither finished the scale nor
    // put it back.
    const Vec3 scaleA = a.transform().localScale();
    EXPECT_EQ(tm().killTweensOf(a), 2);
    EXPECT_FALSE(tm().isTweening(a));
    EXPECT_TRUE(tm().isTweening(b));
    // 5 s more, enough for the delayed move to have run from 3 s to 4 s if it had survived.
    frames(20);
    EXPECT_EQ(a.transform().localScale(), scaleA);
    EXPECT_EQ(a.transform().position(), Vec3(0.f));
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(b.transform().localScale(), Vec3(2.f));
}

TEST_F(TweenTest,
       KillTweensOfWithCompleteEndsThemInCreationOrderButSparesTweensTheirCallbacksStart) {
    GameObject& item = spawn("item");
    std::vector<std::string> order;
    tm().anchorPos(item, Vec2(10.f, 0.f), 1.f).onComplete([&] {
        order.push_back("slide");
        // A follow-up on the same object, like a carousel sending its item on.
        tm().anchorPos(item, Vec2(20.f, 0.f), 1.f).onComplete([&] {
            order.push_back("follow-up");
        });
    });
    tm().scale(item, 3.f, 2.f).onComplete([&] { order.push_back("grow"); });
    frames(1);
    // The follow-up is made while this call is still working on the same object. Only the two
    // tweens that existed before the call are ended and counted.
    EXPECT_EQ(tm().killTweensOf(item, true), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"slide", "grow"}));
    // Still at 10: the follow-up exists but has not been moved. The four frames below are exactly
    // its 1 s.
    EXPECT_EQ(item.transform().anchoredPosition(), Vec2(10.f, 0.f));
    EXPECT_EQ(item.transform().localScale(), Vec3(3.f));
    EXPECT_TRUE(tm().isTweening(item));
    frames(4);
    EXPECT_EQ(item.transform().anchoredPosition(), Vec2(20.f, 0.f));
    EXPECT_EQ(order.back(), "follow-up");
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedDiesSilently) {
    GameObject& o = spawn("o");
    GameObject& other = spawn("other");
    int completed = 0, updates = 0;
    const TweenHandle scaled = tm().scale(o, 3.f, 1.f).onComplete([&] { ++completed; });
    Tracked x;
    // This one writes to a plain float. target() alone ties its life to the object, so it has to
    // stop together with the scale tween.
    const TweenHandle bound = tm().to(x.getter(), x.setter(), 1.f, 1.f)
                                  .target(o)
                                  .onUpdate([&] { ++updates; })
                                  .onComplete([&] { ++completed; });
    const TweenHandle unrelated = tm().scale(other, 3.f, 1.f);
    frames(1);
    o.destroy(); // at the end of the next frame, after that frame's tweens moved
    frames(1);
    // Destruction is deferred, so the second frame still updates the tween. From then on the count
    // must not change.
    EXPECT_EQ(updates, 2);
    frames(6);
    EXPECT_FALSE(scaled.isActive());
    EXPECT_FALSE(bound.isActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(x.seen.size(), 2u);
    // Ended by completing and not by the destruction: eight frames have passed and the tween needs
    // four.
    EXPECT_FALSE(unrelated.isActive());
    EXPECT_EQ(other.transform().localScale(), Vec3(3.f));
    // A tween made for an object that is already gone never runs.
    EXPECT_FALSE(tm().scale(Ref<GameObject>(), 2.f, 1.f).isActive());
}

TEST_F(TweenTest, AnIntegerCountVisitsOnlyIntegersOnItsCurveAndEndsExactly) {
    // Replaces the fixture's 4 frames a second. 500 counts over 60 frames is about 8.33 a frame,
    // so the rounded value changes every frame.
    engine->setFrameRate(60);
    int shown = 0;
    std::vector<int> calls;
    int offCurve = 0;
    tm().to([&] { return shown; },
            [&](int v) {
                shown = v;
                calls.push_back(v);
            },
            500, 1.f)
        .ease(Ease::Linear)
        .onUpdate([&] {
            // The true elapsed time is the real clock here; rounding it cannot be off by more
            // than one count.
            const double expected = 500.0 * std::min(1.0, now());
            if (std::abs(shown - expected) > 1.0)
                ++offCurve;
        });
    // Ten frames beyond the end, in which the setter must stay silent.
    frames(70);
    ASSERT_EQ(calls.size(), 60u); // more than 8 counts a frame: one call in each of 60 frames
    EXPECT_EQ(calls.back(), 500);
    EXPECT_EQ(shown, 500);
    EXPECT_EQ(offCurve, 0);
    // Strictly rising values rule out both repeated calls and a step backwards.
    for (std::size_t i = 1; i < calls.size(); ++i)
        EXPECT_GT(calls[i], calls[i - 1]);
}

TEST_F(TweenTest, IntegerValuesRoundHalfAwayFromZeroAndTheSetterHearsOnlyChanges) {
    struct Case {
        int from, to;
        std::vector<int> calls; // linear over 1 s, frames of 0.25 s
    };
    const Case cases[] = {
        {0, 3, {1, 2, 3}},           // 0.75 -> 1, 1.5 -> 2, 2.25 -> 2 (no call), 3
        {0, -3, {-1, -2, -3}},       // -1.5 -> -2
        {2, 4, {3, 4}},              // 2.5 -> 3, 3 (no call), 3.5 -> 4, 4 (no call)
        {0, 100, {25, 50, 75, 100}}, // a frame passing many integers calls once with the newest
        {7, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        // Starts at `from`, so a result equal to it is no change. That is why 7 -> 7 never calls
        // the setter and still ends on the right value.
        int v = c.from;
        std::vector<int> calls;
        tm().to([&] { return v; },
                [&](int x) {
                    v = x;
                    calls.push_back(x);
                },
                c.to, 1.f)
            .ease(Ease::Linear);
        // Two frames more than the tween needs, so a late repeat of the last value would show up
        // in `calls`.
        frames(6);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(v, c.to);
    }
}

TEST_F(TweenTest, FromGivesTheStartInsteadOfTheValueReadAtTheStart) {
    Tracked x;
    x.value = 100.f;
    // The 100 held by `x` must play no part: from 4 to 8 is 1 unit a frame. The integer tween
    // below takes the same route from 6 to 10, ignoring the 0 in `coins`.
    tm().to(x.getter(), x.setter(), 8.f, 1.f).from(4.f).ease(Ease::Linear);
    int coins = 0;
    std::vector<int> calls;
    tm().to([&] { return coins; },
            [&](int c) {
                coins = c;
                calls.push_back(c);
            },
            10, 1.f)
        .from(6)
        .ease(Ease::Linear);
    frames(4);
    EXPECT_EQ(x.seen, (std::vector<float>{5.f, 6.f, 7.f, 8.f}));
    EXPECT_EQ(calls, (std::vector<int>{7, 8, 9, 10}));
}

TEST_F(TweenTest, ATenMinuteTweenAtSixtyFramesASecondDoesNotDrift) {
    engine->setFrameRate(60);
    double worst = 0.0;
    float last = 0.f;
    std::int64_t completedIn = -1;
    // A linear run to 600 in 600 s makes the value equal to the elapsed seconds, so its distance
    // from the clock is the drift itself.
    tm().to([] { return 0.f; },
            [&](float v) {
                last = v;
                worst = std::max(worst, std::abs(double(v) - now()));
            },
            600.f, 600.f)
        .ease(Ease::Linear)
        .onComplete([&] { completedIn = time().frameCount; });
    frames(36'000 + 5);
    // Float steps of 1/60 summed in single precision would be a tenth of a second off by now.
    EXPECT_LT(worst, 1e-3);
    EXPECT_EQ(last, 600.f);
    // 600 s at 60 frames a second; losing or gaining one frame would fail here.
    EXPECT_EQ(completedIn, 36'000);
}

TEST_F(TweenTest, RotationsTurnTheShortWayRoundOnEachAxis) {
    struct Case {
        float from, to, halfway;
    };
    // The difference is brought to the short way round before halving. 350 -> 10 is +20 and not
    // -340, so halfway is 360, the same as 0. 0 -> 270 is -90, halfway -45. 100 -> -100 is +160,
    // halfway 180.
    const Case cases[] = {{-15.f, 15.f, 0.f},
                          {350.f, 10.f, 0.f},
                          {10.f, 350.f, 0.f},
                          {0.f, 270.f, -45.f},
                          {100.f, -100.f, 180.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        GameObject& o = spawn("turner");
        o.transform().setLocalEulerAngles(Vec3(0.f, 0.f, c.from));
        tm().localRotate(o, Vec3(0.f, 0.f, c.to), 1.f).ease(Ease::Linear);
        frames(2);
        // A rotation read back may use another name for the same angle, such as 315 for -45, so
        // the plain difference is not enough.
        EXPECT_NEAR(angleBetween(o.transform().localEulerAngles().z, c.halfway), 0.f, 1e-3f);
        frames(2);
        EXPECT_NEAR(angleBetween(o.transform().localEulerAngles().z, c.to), 0.f, 1e-3f);
    }
}

TEST_F(TweenTest, AWiggleOfTenYoyoHalfSwingsEndsWhereItStarted) {
    GameObject& button = spawn("button");
    button.transform().setLocalEulerAngles(Vec3(0.f, 0.f, -15.f));
    std::int64_t completedIn = -1;
    // One frame of 0.25 s covers more than three swings of 0.075 s, so a single update has to step
    // over several passes and still know which way it is going.
    tm().localRotate(button, Vec3(0.f, 0.f, 15.f), 0.075f)
        .loops(10, LoopType::Yoyo)
        .onComplete([&] { completedIn = time().frameCount; });
    frames(2);
    EXPECT_EQ(completedIn, -1);
    // Ten swings take 0.75 s, which is three frames. The number is even, so the last swing ends at
    // the starting angle, -15.
    frames(1); // 0.75 s
    EXPECT_EQ(completedIn, 3);
    EXPECT_NEAR(angleBetween(button.transform().localEulerAngles().z, -15.f), 0.f, 1e-3f);
}

TEST_F(TweenTest, EachReadyMadeTweenDrivesItsTransformPropertyHalfwayThenToTheEnd) {
    GameObject& parent = spawn("parent");
    // Sets world and local positions apart: world x = 2 is local x = -8 under this parent, so a
    // tween that wrote the wrong one would miss its end.
    parent.transform().setLocalPosition(Vec3(10.f, 0.f, 0.f));
    GameObject& o = spawn("o", &parent);
    Transform& t = o.transform();
    struct Case {
        const char* name;
        std::function<Tween()> make;
        std::function<Vec3()> read;
        Vec3 end;
    };
    // The cases run in order on one object, each starting where the ones before left it.
    const Case cases[] = {
        {"world position",
         [&] { return tm().move(o, Vec3(2.f, 4.f, 6.f), 1.f); },
         [&] { return t.position(); },
         {2.f, 4.f, 6.f}},
        {"local position",
         [&] { return tm().localMove(o, Vec3(4.f, 0.f, -4.f), 1.f); },
         [&] { return t.localPosition(); },
         {4.f, 0.f, -4.f}},
        {"anchored",
         [&] { return tm().anchorPos(t, Vec2(-200.f, -400.f), 1.f); },
         [&] { return t.anchoredPosition3D(); },
         {-200.f, -400.f, 0.f}},
        {"anchored 3D",
         [&] { return tm().anchorPos3D(t, Vec3(8.f, 8.f, 8.f), 1.f); },
         [&] { return t.anchoredPosition3D(); },
         {8.f, 8.f, 8.f}},
        {"uniform scale",
         [&] { return tm().scale(o, 3.f, 1.f); },
         [&] { return t.localScale(); },
         {3.f, 3.f, 3.f}},
        {"per-axis scale",
         [&] { return tm().scale(o, Vec3(2.f, 1.f, 0.f), 1.f); },
         [&] { return t.localScale(); },
         {2.f, 1.f, 0.f}},
        {"world rotation",
         [&] { return tm().rotate(o, Vec3(0.f, 90.f, 0.f), 1.f); },
         [&] { return t.eulerAngles(); },
         {0.f, 90.f, 0.f}},
        {"transform accessors",
         [&] {
             // The general form behind any property: a getter and setter pair given as member
             // pointers, with the target taken from the object.
             return tm().to(o, &Transform::localScale, &Transform::setLocalScale, Vec3(5.f), 1.f);
         },
         [&] { return t.localScale(); },
         {5.f, 5.f, 5.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read afresh for every case, since the halfway value is the mean of this and the end.
        const Vec3 start = c.read();
        c.make().ease(Ease::Linear);
        frames(2);
        const Vec3 half = c.read();
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(half[k], (start[k] + c.end[k]) / 2.f, 1e-3f);
        frames(2);
        const Vec3 end = c.read();
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(end[k], c.end[k], 1e-4f);
        // Every ready-made tween has to be gone after its 1 s; one left over would interfere with
        // the next case.
        EXPECT_FALSE(tm().isTweening(o));
    }
}

// An interface element with a tint, as an image would have.
class Tinted : public Component {
  public:
    // Opaque white, so fading alpha to 0 passes 0.5 after two frames.
    Color tint{1.f, 1.f, 1.f, 1.f};
    float alpha() const { return tint.a; }
    void setAlpha(float a) { tint.a = a; }
    Color color() const { return tint; }
    void setColor(Color c) { tint = c; }
};

TEST_F(TweenTest, ComponentPropertiesAndColoursTweenThroughAccessorsAndTargetTheirObject) {
    GameObject& o = spawn("image");
    Tinted& image = attach<Tinted>(o);
    const Ref<Tinted> ref(&image);
    // Needs no target() call: the reference names a component, and the tween is tied to the object
    // that holds it, which the kill below relies on.
    tm().to(ref, &Tinted::alpha, &Tinted::setAlpha, 0.f, 1.f).ease(Ease::Linear);
    frames(2);
    EXPECT_EQ(image.tint.a, 0.5f);
    EXPECT_EQ(tm().killTweensOf(ref), 1);

    tm().to([&] { return image.color(); }, [&](Color c) { image.setColor(c); },
            Color{0.f, 0.f, 0.f, 1.f}, 1.f)
        .ease(Ease::Linear)
        .target(o);
    frames(2);
    // The killed fade left alpha at 0.5, so it is now halfway from 0.5 to 1, while the other
    // channels go from 1 to 0.
    EXPECT_EQ(image.tint, (Color{0.5f, 0.5f, 0.5f, 0.75f}));
    frames(2);
    EXPECT_EQ(image.tint, (Color{0.f, 0.f, 0.f, 1.f}));
}

TEST_F(TweenTest, TheSentenceShorthandsUseTheRunningEnginesManager) {
    EXPECT_EQ(&tween::tweens(), manager);
    GameObject& o = spawn("o");
    // Endless and on real time, so only a kill can end it.
    tween::scale(o, 1.2f, 1.f).loops(-1, LoopType::Yoyo).realtime();
    Tracked x;
    tween::to(x.getter(), x.setter(), 1.f, 1.f).target(o);
    EXPECT_EQ(tm().activeCount(), 2u);
    EXPECT_EQ(tween::killTweensOf(o), 2);
    // Killed tweens leave the active count at once, before another frame runs.
    EXPECT_EQ(tm().activeCount(), 0u);
}

TEST_F(TweenTest, AStaleHandleNeverReachesTheTweenThatReusedItsRecord) {
    Tracked a, b;
    const TweenHandle old = tm().to(a.getter(), a.setter(), 1.f, 0.25f);
    frames(2); // done in the first frame, its record freed in the second
    const TweenHandle fresh = tm().to(b.getter(), b.setter(), 1.f, 1.f);
    // The low 32 bits stay the same when a record is reused, so what tells the two handles apart
    // is in the upper bits.
    EXPECT_EQ(old.id() & 0xffffffffu, fresh.id() & 0xffffffffu)
        << "expected the record to be reused";
    EXPECT_NE(old.id(), fresh.id());
    EXPECT_FALSE(old.isActive());
    // Must not reach the new tween in the same record: completing that one would have written 1 to
    // `b`.
    old.kill(true);
    EXPECT_TRUE(fresh.isActive());
    EXPECT_TRUE(b.seen.empty());
    EXPECT_EQ(TweenHandle().id(), 0u);
    EXPECT_FALSE(TweenHandle().isActive());
    // A default handle has id 0 and refers to no tween, so calls on it do nothing.
    TweenHandle().kill(true);
}

} // namespace
} // namespace engine::test
