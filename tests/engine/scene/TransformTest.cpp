// Transforms: poses through parents, axes, look-at, and re-parenting with or without the
// world pose; the kept world pose never outlives a change above it.
#include "engine/core/Random.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/engine/support/MathMatchers.h"

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace engine::test {
namespace {

class TransformTest : public EngineFixture {
  protected:
    // At (10, 0, 0), turned 90 degrees to the right, twice the size.
    GameObject& turnedParent() {
        // All three parts differ from the identity, so a step left out or done in the wrong order
        // shows up in the child's numbers.
        GameObject& p = spawn("Parent");
        p.transform().setPosition({10.f, 0.f, 0.f});
        p.transform().setEulerAngles({0.f, 90.f, 0.f});
        p.transform().setLocalScale(Vec3(2.f));
        return p;
    }
};

TEST_F(TransformTest, AChildsWorldPoseComposesItsParents) {
    GameObject& parent = turnedParent();
    GameObject& child = spawn("Child", &parent);
    Transform& t = child.transform();
    t.setLocalPosition({1.f, 0.f, 0.f});
    t.setLocalEulerAngles({0.f, 90.f, 0.f});
    // The local (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 0, -2), then moved
    // by the parent's (10, 0, 0).
    EXPECT_TRUE(near(t.position(), {10.f, 0.f, -2.f}))
        << "the parent's right is world -Z, scaled by 2";
    EXPECT_TRUE(near(t.eulerAngles(), {0.f, 180.f, 0.f}));
    EXPECT_TRUE(near(t.forward(), {0.f, 0.f, -1.f}));
    EXPECT_TRUE(near(t.lossyScale(), Vec3(2.f)));
    EXPECT_EQ(t.parent(), &parent.transform());

    t.setPosition({0.f, 5.f, 0.f});
    EXPECT_TRUE(near(t.position(), {0.f, 5.f, 0.f}));
    // Relative to the parent the target is (-10, 5, 0). Undoing the turn gives (0, 5, -10), and
    // halving for the scale gives (0, 2.5, -5).
    EXPECT_TRUE(near(t.localPosition(), {0.f, 2.5f, -5.f})) << "10 behind a parent facing +X";
    t.setRotation(math::identity());
    EXPECT_TRUE(sameRotation(t.rotation(), math::identity()));
    // To face the world's way under a parent at 90 degrees, the child needs -90, which is reported
    // as 270.
    EXPECT_TRUE(near(t.localEulerAngles(), {0.f, 270.f, 0.f}));

    // The step is neither turned nor doubled by the parent: x goes from 0 to 1.
    t.translate({1.f, 0.f, 0.f});
    EXPECT_TRUE(near(t.position(), {1.f, 5.f, 0.f})) << "translate moves in world space";
}

TEST_F(TransformTest, PointsGoToWorldAndBackUnderATurnedScaledParent) {
    GameObject& parent = turnedParent();
    const Transform& t = parent.transform();
    const Vec3 points[] = {{0.f, 0.f, 0.f}, {1.f, 2.f, 3.f}, {-4.f, 0.5f, 7.f}};
    for (Vec3 p : points) {
        SCOPED_TRACE(str(p));
        EXPECT_TRUE(near(t.inverseTransformPoint(t.transformPoint(p)), p));
    }
    // A point takes the whole pose: (0, 0, 1) is scaled to 2, turned onto +X and moved by 10,
    // giving 12. The direction below is turned but neither scaled nor moved.
    EXPECT_TRUE(near(t.transformPoint({0.f, 0.f, 1.f}), {12.f, 0.f, 0.f}));
    EXPECT_TRUE(near(t.transformDirection({0.f, 0.f, 1.f}), {1.f, 0.f, 0.f}));
}

TEST_F(TransformTest, ForwardRightAndUpFollowTheEulerAngles) {
    // Each row gives the angles in degrees and where the three local axes must point in the world.
    struct Case {
        Vec3 euler, forward, right, up;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, // yaw right
        {{0, -90, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, // pitch down
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}, // roll left
        {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    GameObject& o = spawn("O");
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.euler));
        o.transform().setEulerAngles(c.euler);
        EXPECT_TRUE(near(o.transform().forward(), c.forward));
        EXPECT_TRUE(near(o.transform().right(), c.right));
        EXPECT_TRUE(near(o.transform().up(), c.up));
    }
    o.transform().setEulerAngles({0.f, 0.f, 0.f});
    // rotate adds to the current rotation, so two quarter turns make 180 degrees; setting it would
    // leave 90.
    o.transform().rotate({0.f, 90.f, 0.f});
    o.transform().rotate({0.f, 90.f, 0.f});
    EXPECT_TRUE(near(o.transform().eulerAngles(), {0.f, 180.f, 0.f}));
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTargetKeepingUp) {
    // Targets are world points seen from an eye at (1, 1, 1): (4, 1, 1) lies 3 units along +X, so
    // forward must be (1, 0, 0).
    struct Case {
        Vec3 target, worldUp, forward, up;
    };
    const Case cases[] = {
        {{1, 1, 5}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
        {{4, 1, 1}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        {{1, 1, -3}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
        {{1, 5, 1}, {0, 0, 1}, {0, 1, 0}, {0, 0, 1}}, // straight up, with another up hint
    };
    GameObject& o = spawn("Eye");
    o.transform().setPosition({1.f, 1.f, 1.f});
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.target));
        o.transform().lookAt(c.target, c.worldUp);
        EXPECT_TRUE(near(o.transform().forward(), c.forward));
        EXPECT_TRUE(near(o.transform().up(), c.up));
    }

    // Up along the view: still a valid rotation facing the target.
    o.transform().lookAt({1.f, 9.f, 1.f});
    EXPECT_TRUE(near(o.transform().forward(), {0.f, 1.f, 0.f}));
    // With the hint parallel to the view, no single up direction is right, so just its unit length
    // is checked. A failed cross product would show up here as zero or NaN.
    EXPECT_NEAR(glm::length(o.transform().up()), 1.f, 1e-5f);

    // A target at the object's own position leaves the rotation alone.
    const Quat before = o.transform().rotation();
    // The direction to the target has zero length and can't be normalized, so the call must change
    // nothing.
    o.transform().lookAt({1.f, 1.f, 1.f});
    EXPECT_TRUE(sameRotation(o.transform().rotation(), before));

    // Under a turned parent the world forward still points at the target.
    GameObject& parent = turnedParent();
    GameObject& child = spawn("Child", &parent);
    // The child sits at the parent's origin, (10, 0, 0), so the target is straight along world +Z.
    // Its local rotation has to undo the parent's turn.
    child.transform().lookAt({10.f, 0.f, 10.f});
    EXPECT_TRUE(near(child.transform().forward(), {0.f, 0.f, 1.f}));
}

// Runs the same steps twice, once with the flag set and once without, so both meanings of the flag
// are held against the same numbers.
TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keeping the world pose" : "keeping the local pose");
        GameObject& parent = turnedParent();
        GameObject& child = spawn("Child");
        Transform& t = child.transform();
        t.setPosition({1.f, 2.f, 3.f});
        t.setEulerAngles({0.f, 45.f, 0.f});
        const Quat rotation = t.rotation();

        child.setParent(&parent, keep);
        EXPECT_EQ(child.parent(), &parent);
        if (keep) {
            EXPECT_TRUE(near(t.position(), {1.f, 2.f, 3.f}));
            EXPECT_TRUE(sameRotation(t.rotation(), rotation));
            EXPECT_TRUE(near(t.lossyScale(), Vec3(1.f)));
            // The parent doubles everything, so a local scale of 0.5 is what keeps the world scale
            // at 1.
            EXPECT_TRUE(near(t.localScale(), Vec3(0.5f)));
        } else {
            EXPECT_TRUE(near(t.localPosition(), {1.f, 2.f, 3.f}));
            EXPECT_TRUE(near(t.position(), parent.transform().transformPoint({1.f, 2.f, 3.f})));
            // The untouched local 45 degrees add to the parent's 90.
            EXPECT_TRUE(near(t.eulerAngles(), {0.f, 135.f, 0.f}));
        }

        const Vec3 worldPos = t.position();
        const Vec3 local = t.localPosition();
        child.detach(keep);
        EXPECT_EQ(child.parent(), nullptr);
        EXPECT_EQ(world().activeScene()->roots().back().get(), &child)
            << "a detached object is a root";
        // Keeping the world pose leaves the position where it was. Otherwise the old local
        // position is taken over unchanged and, with no parent, becomes the world position.
        EXPECT_TRUE(near(t.position(), keep ? worldPos : local));
        parent.destroy();
        child.destroy();
        frames(1);
    }
}

// The world pose worked out afresh from the locals up the chain, as an uncached transform would.
struct FreshPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};
// Recurses to the root and composes on the way back: scale the local position, turn it, then add
// the parent's. The order of operations and the normalize count, because results are compared bit
// for bit; a formula that is equal just on paper could differ in the last digit.
FreshPose freshPose(const GameObject& o) {
    const Transform& t = o.transform();
    if (!o.parent())
        return {t.localPosition(), t.localRotation(), t.localScale()};
    const FreshPose up = freshPose(*o.parent());
    return {up.position + up.rotation * (up.scale * t.localPosition()),
            glm::normalize(up.rotation * t.localRotation()), up.scale * t.localScale()};
}
// Stricter than ==: it tells 0 from -0, and a NaN equals another with the same bits. It suits
// types made of floats with no padding between them.
template <class T> bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(TransformTest, TheKeptWorldPoseIsAlwaysTheFreshOneAfterAnyChangeAnywhere) {
    // A small tree read and changed at random: each world pose read must be the one worked out
    // afresh, to the bit, whichever ancestor moved, turned, grew or changed parent last.
    std::vector<GameObject*> nodes;
    // Node i hangs under node i / 3, which is created before it: 1 and 2 under 0, 3 to 5 under 1,
    // and 9 to 11 under 3. The deepest chain, such as 11, 3, 1, 0, has four levels.
    for (int i = 0; i < 12; ++i)
        nodes.push_back(&spawn("Node", i == 0 ? nullptr : nodes[static_cast<std::size_t>(i / 3)]));
    // A fixed seed makes a failing round come up again at the same number.
    Random random(7);
    // The upper bound is excluded, which keeps the index within the 12 nodes.
    auto any = [&] { return nodes[static_cast<std::size_t>(random.range(0, 12))]; };
    auto vec = [&](float lo, float hi) {
        return Vec3(random.range(lo, hi), random.range(lo, hi), random.range(lo, hi));
    };
    for (int round = 0; round < 2000; ++round) {
        Transform& t = any()->transform();
        // Draws 0 to 8, so about one round in nine falls to the default and reads without changing
        // anything.
        switch (random.range(0, 9)) {
        case 0:
            t.setLocalPosition(vec(-5.f, 5.f));
            break;
        case 1:
            t.setLocalEulerAngles(vec(-180.f, 180.f));
            break;
        case 2:
            t.setLocalScale(vec(0.5f, 2.f));
            break;
        case 3:
            t.setPosition(vec(-5.f, 5.f));
            break;
        case 4:
            t.setEulerAngles(vec(-180.f, 180.f));
            break;
        case 5:
            t.rotate(vec(-30.f, 30.f));
            break;
        case 6:
            t.translate(vec(-1.f, 1.f));
            break;
        case 7:
            // About one time in five the node becomes a root; the last argument decides at random
            // between keeping the world pose and the local one.
            t.gameObject().setParent(random.chance(0.2f) ? nullptr : any(), random.chance(0.5f));
            break;
        default:
            break; // only read
        }
        // Drawn separately from the changed node, so the read may hit an ancestor, a descendant or
        // an unrelated branch, and poses kept from earlier rounds are put to the test.
        GameObject& read = *any();
        const FreshPose fresh = freshPose(read);
        ASSERT_TRUE(sameBits(read.transform().position(), fresh.position)) << "round " << round;
        ASSERT_TRUE(sameBits(read.transform().rotation(), fresh.rotation)) << "round " << round;
        ASSERT_TRUE(sameBits(read.transform().lossyScale(), fresh.scale)) << "round " << round;
    }
}

TEST_F(TransformTest, TheChangeCountMovesWithEveryChangeAboveAndStandsOtherwise) {
    GameObject& top = spawn("Top");
    GameObject& middle = spawn("Middle", &top);
    GameObject& leaf = spawn("Leaf", &middle);
    GameObject& sibling = spawn("Sibling", &top);
    GameObject& elsewhere = spawn("Elsewhere");
    const Transform& t = leaf.transform();
    // The steps build on each other and must stay in this order: turning Elsewhere counts as a
    // change above Leaf just because the step before moved Middle under it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"its own position",
         [&] {
             leaf.transform().setLocalPosition({1, 0, 0});
         }},
        {"its parent's rotation",
         [&] {
             middle.transform().setLocalEulerAngles({0, 30, 0});
         }},
        {"the top's scale", [&] { top.transform().setLocalScale(Vec3(2.f)); }},
        {"the top's world position",
         [&] {
             top.transform().setPosition({0, 1, 0});
         }},
        {"its parent given another parent", [&] { middle.setParent(&elsewhere); }},
        {"its new ancestor turned",
         [&] {
             elsewhere.transform().rotate({0, 10, 0});
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        (void)t.position(); // read: the pose is kept from here
        // Taken after the read above, so working out the pose for the first time can't be mistaken
        // for a change.
        const std::uint64_t before = t.changes();
        (void)t.rotation();
        // Sibling shares the parent Top but is not on the path from Leaf to its root, so the count
        // has to stand still.
        sibling.transform().setLocalPosition({5, 5, 5});
        EXPECT_EQ(t.changes(), before) << "reading and a sibling's move change nothing";
        change();
        // Asks for a different count, not for an increase by one, so a change may move it by more
        // than one step.
        EXPECT_NE(t.changes(), before);
        // A moved count alone is not enough; the pose read after it must also be the new one.
        EXPECT_TRUE(sameBits(t.position(), freshPose(leaf).position));
    }
}

} // namespace
} // namespace engine::test
