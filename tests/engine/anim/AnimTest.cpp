// The legacy animation player and the animator's inverse-kinematics goals.
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "tests/engine/support/EngineFixture.h"

#include <span>

namespace engine::test {
namespace {

using anim::Animation;
using anim::AnimationClip;
using anim::Animator;
using anim::AvatarIKGoal;

// Drives clip playback and hand and foot goals by stepping frames, then reads the state back
// through the components, the log and the recorder. The civilian helper gives the playback tests
// one object with a short clip and a loop, and seconds turns a duration into frames at 60 a
// second. Some checks go through call, which reaches an operation by name as scenes do, to show
// that the named route agrees with the direct methods. Component types have to be registered
// before anything is spawned, which the constructor sees to.
class AnimTest : public EngineFixture {
  protected:
    AnimTest() { anim::registerTypes(registry); }

    // A civilian: "death" plays once, "Walk" loops.
    Animation& civilian(bool withDeath = true) {
        GameObject& o = spawn("Civilian");
        // Kept inactive while the fields are filled in, because enabling is the moment
        // playAutomatically is acted on; activation then finds the clips and the flag already set.
        o.setActive(false);
        auto& a = attach<Animation>(o);
        if (withDeath)
            a.clips.push_back(AnimationClip{"death", 1.5f, false});
        a.clips.push_back(AnimationClip{"Walk", 1.f, true});
        a.clip = "Walk";
        a.playAutomatically = false;
        o.setActive(true);
        return a;
    }
    // Adding a half rounds to the nearest frame, so a product that lands just under a whole number
    // loses none: 2.9 s gives 174 frames.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    // The operation must be registered on the component's type, since the lookup result is used at
    // once.
    meta::CallResult call(Component& c, std::string_view op, std::vector<meta::Value> args = {}) {
        return c.type()->op(op)->call(&c, std::span<const meta::Value>(args));
    }
};

TEST_F(AnimTest, ClipsAreFoundByNameAndMissingOnesAreRefused) {
    Animation& a = civilian(false);
    EXPECT_TRUE(a.hasClip("Walk"));
    EXPECT_FALSE(a.hasClip("death"));
    EXPECT_FALSE(a.hasClip(""));
    // The named operation answers with the clip's name when it is there and with a null value when
    // it is not.
    EXPECT_TRUE(valuesEqual(call(a, "GetClip", {"Walk"}).value, "Walk"));
    EXPECT_TRUE(call(a, "GetClip", {"death"}).value.isNull());
    EXPECT_FALSE(a.play("death"));
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(logged("animation: /Civilian has no clip \"death\""));
}

TEST_F(AnimTest, AClipPlaysForItsLengthInGameTimeAndALoopPlaysOn) {
    Animation& a = civilian();
    time().timeScale = 0.5f; // 1.5 s of game time take 3 s
    ASSERT_TRUE(a.play("death"));
    EXPECT_TRUE(a.isPlaying("death"));
    EXPECT_FALSE(a.isPlaying("Walk"));
    // 2.9 s at half speed is 1.45 s of the 1.5 s clip, so it still plays; the next 0.2 s bring it
    // to 1.55 s, past the end.
    seconds(2.9);
    EXPECT_TRUE(a.isPlaying());
    seconds(0.2);
    EXPECT_FALSE(a.isPlaying("death"));
    EXPECT_EQ(a.playingClip(), "");

    ASSERT_TRUE(a.play()); // the default clip
    // At half speed this is 10 s of game time, ten passes of the one-second loop.
    seconds(20);
    EXPECT_TRUE(a.isPlaying("Walk"));
    EXPECT_TRUE(valuesEqual(call(a, "IsPlaying", {"Walk"}).value, true));
    EXPECT_TRUE(logged("animation: play Walk on /Civilian"));
}

TEST_F(AnimTest, PlayingThePlayingClipDoesNotRewindIt) {
    Animation& a = civilian();
    a.play("death");
    seconds(1);
    a.play("death");
    // 1 s and 0.6 s make 1.6 s, past the 1.5 s length. Had the second play rewound the clip, it
    // would be only 0.6 s in and still playing.
    seconds(0.6);
    EXPECT_FALSE(a.isPlaying());
    a.play("death"); // ended: starts again
    EXPECT_TRUE(a.isPlaying("death"));
    a.play("Walk"); // another clip replaces it
    EXPECT_FALSE(a.isPlaying("death"));
    EXPECT_TRUE(a.isPlaying("Walk"));
}

TEST_F(AnimTest, DisablingStopsAndPlayAutomaticallyStartsTheDefaultClipOnEnable) {
    Animation& a = civilian();
    a.play("Walk");
    a.setEnabled(false);
    EXPECT_FALSE(a.isPlaying());
    // A disabled component refuses even a clip it has, and the refusal shows in the return value.
    EXPECT_FALSE(a.play("Walk"));
    // Setting the flag starts nothing by itself; it is acted on when the component is next
    // enabled.
    a.playAutomatically = true;
    a.setEnabled(true);
    EXPECT_TRUE(a.isPlaying("Walk"));
}

TEST_F(AnimTest, GoalsAreStoredWithClampedWeightsAndKeptUntilChanged) {
    auto& animator = attach<Animator>(spawn("Gangster"));
    animator.setIKPositionWeight(AvatarIKGoal::LeftHand, 1.5f);
    animator.setIKRotationWeight(AvatarIKGoal::LeftHand, -2.f);
    animator.setIKPosition(AvatarIKGoal::LeftHand, {1.f, 2.f, 3.f});
    animator.setIKRotation(AvatarIKGoal::LeftHand, math::fromEuler({0.f, 90.f, 0.f}));
    // The value lies outside the enum, so it must not write into another goal's slot; the loop
    // below checks that the other three stayed at zero.
    animator.setIKPositionWeight(static_cast<AvatarIKGoal>(9), 1.f); // ignored
    // Goals are not cleared between frames, so a caller need not set them again.
    frames(3);
    EXPECT_FLOAT_EQ(animator.ikPositionWeight(AvatarIKGoal::LeftHand), 1.f);
    EXPECT_FLOAT_EQ(animator.ikRotationWeight(AvatarIKGoal::LeftHand), 0.f);
    EXPECT_EQ(animator.ikPosition(AvatarIKGoal::LeftHand), Vec3(1.f, 2.f, 3.f));
    // A quarter turn about y is a quaternion whose y is the sine of half the angle, sin 45
    // degrees, or about 0.707.
    EXPECT_NEAR(animator.ikRotation(AvatarIKGoal::LeftHand).y, std::sqrt(0.5f), 1e-5f);
    for (AvatarIKGoal other :
         {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot, AvatarIKGoal::RightHand}) {
        EXPECT_EQ(animator.ikPositionWeight(other), 0.f);
        EXPECT_EQ(animator.ikPosition(other), Vec3(0.f));
    }
    // Scene bindings and scenarios pass the goal by name and rotations as Euler angles.
    ASSERT_TRUE(call(animator, "SetIKRotation", {"RightFoot", Vec3(0.f, 0.f, 30.f)}).ok);
    ASSERT_TRUE(call(animator, "SetIKPositionWeight", {"RightFoot", 0.25}).ok);
    // The 30 degrees given as Euler angles are stored as a quaternion, so the comparison converts
    // back and allows for rounding.
    EXPECT_NEAR(math::toEuler(animator.ikRotation(AvatarIKGoal::RightFoot)).z, 30.f, 1e-3f);
    EXPECT_TRUE(valuesEqual(call(animator, "GetIKPositionWeight", {"RightFoot"}).value, 0.25));
}

// Pins the hands to targets in the IK pass, as a rider on a vehicle does.
class HandPinner : public Component {
  public:
    Vec3 target{4.f, 5.f, 6.f};
    void update() override { recorder().push("pinner", "update"); }
    void lateUpdate() override { recorder().push("pinner", "lateUpdate"); }
    void onAnimatorIK(int layer) override {
        // The layer number becomes part of the recorded entry, so a pass for layer 0 reads "ik0"
        // and a pass for another layer would not match the expected list.
        recorder().push("pinner", "ik" + std::to_string(layer));
        // The Animator is looked up on the same object and used directly, so this component needs
        // one beside it.
        auto* animator = gameObject().getComponent<Animator>();
        animator->setIKPositionWeight(AvatarIKGoal::RightHand, 1.f);
        animator->setIKPosition(AvatarIKGoal::RightHand, target);
    }
};

TEST_F(AnimTest, TheIKPassRunsAfterLateUpdateAndItsGoalsStay) {
    GameObject& rider = spawn("Rider");
    auto& animator = attach<Animator>(rider);
    auto& pinner = attach<HandPinner>(rider);
    frames(2);
    const Entries perFrame{{"pinner", "update"}, {"pinner", "lateUpdate"}, {"pinner", "ik0"}};
    Entries twoFrames = perFrame;
    twoFrames.insert(twoFrames.end(), perFrame.begin(), perFrame.end());
    // The order matters as well as the count: each frame gives update, lateUpdate and then one IK
    // pass, so goals set in that pass can rely on what lateUpdate has moved.
    EXPECT_EQ(rec().only({"update", "lateUpdate", "ik0"}), twoFrames);
    EXPECT_EQ(animator.ikPosition(AvatarIKGoal::RightHand), pinner.target);
    EXPECT_FLOAT_EQ(animator.ikPositionWeight(AvatarIKGoal::RightHand), 1.f);
}

TEST_F(AnimTest, ScenesReachTheMembersByTheirNames) {
    const meta::TypeInfo* animation = registry.find("Animation");
    const meta::TypeInfo* animator = registry.find("Animator");
    ASSERT_TRUE(animation && animator);
    // isPlaying is a field while IsPlaying is an operation; they are separate entries and both
    // names have to resolve.
    for (const char* f : {"enabled", "clip", "clips", "playAutomatically", "isPlaying"})
        EXPECT_NE(animation->field(f), nullptr) << f;
    for (const char* op : {"Play", "Stop", "IsPlaying", "HasClip", "GetClip"})
        EXPECT_NE(animation->op(op), nullptr) << op;
    for (const char* op : {"SetIKPositionWeight", "SetIKRotationWeight", "SetIKPosition",
                           "SetIKRotation", "GetIKPosition", "GetIKRotation"})
        EXPECT_NE(animator->op(op), nullptr) << op;
    EXPECT_NE(animator->field("enabled"), nullptr);
    const meta::TypeInfo* goal = registry.find("AvatarIKGoal");
    ASSERT_NE(goal, nullptr);
    // Scenes give a goal as text, so the registered name has to map to the same number as the C++
    // enumerator.
    EXPECT_EQ(*goal->enumValue("RightHand"), static_cast<int>(AvatarIKGoal::RightHand));
}

} // namespace
} // namespace engine::test
