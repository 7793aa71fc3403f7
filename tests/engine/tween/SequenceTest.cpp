// Sequences: placing tweens on one timeline, their callbacks' order, loops and killing.
#include "tests/engine/tween/TweenFixture.h"

#include <string>

namespace engine::test {
namespace {

using namespace engine::tween;

// Events are stamped with real time, which at 4 frames a second moves in steps of 0.25 s, so the
// expected strings can be compared exactly.
class SequenceTest : public TweenFixture {
  protected:
    // "what@seconds" with the real clock at the moment of the call.
    std::function<void()> note(std::string what) {
        // `what` is captured by value because the callback runs long after the argument is gone.
        // Four characters keep two decimals for times under 10 s: 1.250000 becomes "1.25".
        return [this, what] { events.push_back(what + "@" + std::to_string(now()).substr(0, 4)); };
    }
    // A linear tween to 1 that logs its start and end. The accessors hold the address of `x`, so
    // it must stay in place for as long as the tween can run.
    Tween step(Tracked& x, float duration, const std::string& name) {
        return tm()
            .to(x.getter(), x.setter(), 1.f, duration)
            .ease(Ease::Linear)
            .onStart(note(name + " start"))
            .onComplete(note(name + " done"));
    }
    std::vector<std::string> events;
};

TEST_F(SequenceTest, AppendJoinAndIntervalsPlaceTweensOnOneTimelineAndCallbacksFollowIt) {
    Tracked a, b, c;
    // Before the prepended interval A and B start at 0, the pause ends at 1.5 and C starts there.
    // prependInterval() then shifts everything already placed by 0.25, which puts C at 1.75 and
    // the end at 2.25, the ninth frame.
    tm().sequence()
        .append(step(a, 1.f, "A"))
        .join(step(b, 0.5f, "B"))
        .appendInterval(0.5f)
        .append(step(c, 0.5f, "C"))
        .prependInterval(0.25f)
        .onComplete(note("sequence done"));
    frames(12);
    // A and B over [0.25, 1.25] and [0.25, 0.75]; the pause; C over [1.75, 2.25].
    EXPECT_EQ(events, (std::vector<std::string>{"A start@0.25", "B start@0.25", "B done@0.75",
                                                "A done@1.25", "C start@1.75", "C done@2.25",
                                                "sequence done@2.25"}));
    EXPECT_EQ(a.value, 1.f);
    EXPECT_EQ(b.value, 1.f);
    // C starts exactly on a frame, so its first write is its start value 0, followed by 0.5 and 1.
    EXPECT_EQ(c.seen, (std::vector<float>{0.f, 0.5f, 1.f}));
}

TEST_F(SequenceTest, InsertPlacesATweenAtATimeAndJoinGoesAlongsideIt) {
    Tracked x, y, z;
    // join() lines up with the tween placed last, here the inserted Y at 1 s, and not with the
    // appended X. X is placed at 0 but reports 0.25, the first frame that updates it.
    tm().sequence()
        .append(step(x, 0.5f, "X"))
        .insert(1.f, step(y, 0.5f, "Y"))
        .join(step(z, 0.25f, "Z"))
        .onComplete(note("sequence done"));
    frames(8);
    EXPECT_EQ(events, (std::vector<std::string>{"X start@0.25", "X done@0.50", "Y start@1.00",
                                                "Z start@1.00", "Z done@1.25", "Y done@1.50",
                                                "sequence done@1.50"}));
}

TEST_F(SequenceTest, ARestartingSequenceReplaysItsChildrenFromTheirFirstStartAndCompletesOnce) {
    Tracked a;
    int starts = 0, childDone = 0, sequenceDone = 0;
    const TweenHandle s = tm().sequence()
                              .append(tm().to(a.getter(), a.setter(), 1.f, 1.f)
                                          .ease(Ease::Linear)
                                          .onStart([&] { ++starts; })
                                          .onComplete([&] { ++childDone; }))
                              .loops(2)
                              .onComplete([&] { ++sequenceDone; });
    frames(10);
    // The second pass starts from 0, the value read at the first start; reading it again would
    // give 1 and a flat pass. Both 1 and 0 show up at the seam, because the child completes before
    // it is rewound.
    EXPECT_EQ(a.seen, (std::vector<float>{.25f, .5f, .75f, 1.f, 0.f, .25f, .5f, .75f, 1.f}));
    // A child's callbacks fire once per pass of the sequence, while the sequence's own completion
    // waits for the last pass.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(childDone, 2);
    EXPECT_EQ(sequenceDone, 1);
    EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, KillLeavesValuesAndCompleteEndsEveryChildInOrderThenTheSequence) {
    Tracked a1, b1, a2, b2;
    const Sequence kept = tm().sequence().append(step(a1, 1.f, "A1")).append(step(b1, 1.f, "B1"));
    const Sequence ended = tm().sequence()
                               .append(step(a2, 1.f, "A2"))
                               .append(step(b2, 1.f, "B2"))
                               .onComplete(note("sequence done"));
    frames(2);
    // Drops the starts of A1 and A2, so the list holds just what kill() and complete() cause.
    events.clear();
    kept.kill();
    ended.complete();
    EXPECT_EQ(a1.value, 0.5f);
    // B1 was still waiting for its place on the timeline when the sequence was killed, so its
    // setter was never called.
    EXPECT_TRUE(b1.seen.empty());
    EXPECT_EQ(a2.value, 1.f);
    EXPECT_EQ(b2.value, 1.f);
    // B2 had not begun either, yet complete() starts it before ending it. All four calls carry
    // 0.50 because they happen inside complete(), with no frame in between.
    EXPECT_EQ(events, (std::vector<std::string>{"A2 done@0.50", "B2 start@0.50", "B2 done@0.50",
                                                "sequence done@0.50"}));
    frames(8);
    EXPECT_EQ(a1.seen.size(), 2u);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(SequenceTest, ASequenceTakesItsFirstChildsTargetAndOnlyAGoneChildStops) {
    GameObject& camera = spawn("camera");
    GameObject& marker = spawn("marker");
    int done = 0;
    tm().sequence()
        .append(tm().move(camera, Vec3(4.f, 0.f, 0.f), 1.f))
        .join(tm().rotate(camera, Vec3(0.f, 90.f, 0.f), 1.f))
        .onComplete([&] { ++done; });
    EXPECT_TRUE(tm().isTweening(camera));
    // The count is 1 although two tweens move the camera: the sequence is killed as a whole and
    // its children are not counted.
    EXPECT_EQ(tm().killTweensOf(camera), 1);
    frames(6);
    EXPECT_EQ(camera.transform().position(), Vec3(0.f));
    EXPECT_EQ(done, 0);

    GameObject& doomed = spawn("doomed");
    tm().sequence()
        .append(tm().scale(marker, 2.f, 1.f))
        .join(tm().scale(doomed, 2.f, 1.f))
        .onComplete([&] { ++done; });
    // One frame lets both children start, so the object disappears in the middle of its tween.
    frames(1);
    doomed.destroy();
    frames(6);
    EXPECT_EQ(marker.transform().localScale(), Vec3(2.f));
    // `done` was still 0 after the killed sequence, so this one completion belongs to the second
    // sequence, which outlives its lost child.
    EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, ARealTimeSequenceRunsWhileTheGameIsAlmostStopped) {
    time().timeScale = 0.00001f;
    Tracked a, b;
    int done = 0;
    // 0.5 s plus a trailing pause of 0.25 s fills exactly three frames of real time. The children
    // are not marked realtime themselves; they follow the clock of the sequence.
    tm().sequence()
        .append(step(a, 0.5f, "A"))
        .appendInterval(0.25f)
        .onComplete([&] { ++done; })
        .realtime();
    tm().sequence().append(step(b, 0.5f, "B"));
    frames(3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(a.value, 1.f);
    // Three frames of scaled time are 0.0000075 s, or 0.000015 of the way through B.
    EXPECT_LT(b.value, 1e-4f);
}

TEST_F(SequenceTest, ACompletionCanStartTheNextShotWhichMovesFromTheNextFrame) {
    GameObject& camera = spawn("camera");
    std::vector<std::int64_t> shotsStartedIn;
    std::function<void(int)> shot = [&](int k) {
        shotsStartedIn.push_back(time().frameCount);
        if (k == 3)
            return;
        // The lambda captures `shot` by reference, so the function object has to outlive the last
        // completion; all of them fire within frames(6) below.
        tm().sequence()
            .append(tm().move(camera, Vec3(float(k + 1), 0.f, 0.f), 0.5f).ease(Ease::Linear))
            .join(tm().rotate(camera, Vec3(0.f, 30.f * float(k + 1), 0.f), 0.5f))
            .onComplete([&shot, k] { shot(k + 1); });
    };
    shot(0);
    frames(6);
    // Each shot lasts two frames, counted from the frame after the one that made it. If a new shot
    // also moved in the frame of its creation, the list would read 0, 2, 3, 4.
    EXPECT_EQ(shotsStartedIn, (std::vector<std::int64_t>{0, 2, 4, 6}));
    EXPECT_NEAR(camera.transform().position().x, 3.f, 1e-5f);
    EXPECT_NEAR(camera.transform().eulerAngles().y, 90.f, 1e-3f);
}

} // namespace
} // namespace engine::test
