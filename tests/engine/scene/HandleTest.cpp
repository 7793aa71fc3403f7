// Generation-checked handles: a handle to a destroyed target tests false and reads empty,
// and never resolves to whatever takes its slot next.
#include "tests/engine/support/EngineFixture.h"

namespace engine::test {
namespace {

// Destroys targets through a live world and then reads the handles taken beforehand. Destruction
// here takes two steps, a destroy call and then a frame, so the fixture tests run frames(1) before
// they expect a handle to be empty. The last test builds its own World instead, since it has to
// end that world while a handle is still held.
class HandleTest : public EngineFixture {};

TEST_F(HandleTest, AStaleHandleNeverResolvesToTheNextOccupantOfItsSlot) {
    GameObject& first = spawn("First");
    const Ref<GameObject> stale(first);
    const std::uint32_t slot = first.slotIndex();
    first.destroy();
    frames(1);

    GameObject& second = spawn("Second");
    // Without the same slot in use again, the checks below would pass without testing reuse, so
    // the test stops here.
    ASSERT_EQ(second.slotIndex(), slot) << "the freed slot is reused";
    const Ref<GameObject> fresh(second);
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.get(), nullptr);
    EXPECT_EQ(stale.operator->(), nullptr);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(fresh.get(), &second);
    EXPECT_FALSE(stale == fresh);

    // The same for components, many times over the same slot.
    GameObject& holder = spawn("Holder");
    std::vector<Ref<QuietProbe>> old;
    for (int i = 0; i < 50; ++i) {
        QuietProbe& p = attach<QuietProbe>(holder);
        // Handles from earlier rounds are tested while the new probe is alive; its own joins the
        // list afterwards, so round 3 checks three.
        for (const Ref<QuietProbe>& r : old)
            ASSERT_FALSE(r);
        old.emplace_back(p);
        world().destroy(p);
        frames(1);
    }
    for (const Ref<QuietProbe>& r : old)
        EXPECT_FALSE(r);
}

TEST_F(HandleTest, HandlesCompareByTargetAndConvertAlongTheClassTree) {
    GameObject& o = spawn("O");
    Probe& probe = attach<Probe>(o);
    QuietProbe& quiet = attach<QuietProbe>(o);

    const Ref<Probe> a(probe), b(&probe);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(Ref<Probe>() == Ref<Probe>(nullptr));
    EXPECT_FALSE(Ref<Probe>());

    const Ref<Component> up = a; // to a base
    EXPECT_EQ(up.get(), static_cast<Component*>(&probe));
    EXPECT_EQ(up.as<Probe>().get(), &probe);
    EXPECT_FALSE(up.as<QuietProbe>()) << "a downcast to the wrong type is empty";
    EXPECT_EQ(Ref<Component>(quiet).as<QuietProbe>().get(), &quiet);

    // Resetting a copy must leave the handle it was copied from untouched.
    Ref<Probe> reset = a;
    reset.reset();
    EXPECT_FALSE(reset);
    EXPECT_TRUE(a);
}

TEST_F(HandleTest, AHandleToAComponentEmptiesWhenItsObjectIsDestroyed) {
    GameObject& o = spawn("O");
    const Ref<QuietProbe> r(attach<QuietProbe>(o));
    o.destroy();
    // The object is only marked so far; its component still resolves until the frame runs.
    EXPECT_TRUE(r);
    frames(1);
    EXPECT_FALSE(r);
}

#ifndef NDEBUG
// A dev build stops at the faulty read itself, saying which fault it was.
TEST_F(HandleTest, ReachingThroughAHandleThatNamesNothingStopsADevBuild) {
    GameObject& o = spawn("Gone");
    const Ref<GameObject> dead(o);
    o.destroy();
    frames(1);
    ASSERT_FALSE(dead) << "testing it is fine";
    // The death check runs its statement in a child process, so the test carries on to the next
    // one.
    EXPECT_DEATH((void)dead->name(), "whose target was destroyed");
    EXPECT_DEATH((void)(*dead).name(), "whose target was destroyed");
    const Ref<QuietProbe> empty;
    EXPECT_DEATH((void)empty->enabled(), "names nothing");
}
#endif

TEST(HandleWithoutWorld, HandlesReadEmptyOnceTheirWorldIsGone) {
    // Declared outside the block so that it outlives the World.
    Ref<GameObject> r;
    {
        World world;
        r = Ref<GameObject>(world.createObject("Gone"));
        EXPECT_TRUE(r);
    }
    EXPECT_FALSE(r);
    EXPECT_EQ(r.get(), nullptr);
}

} // namespace
} // namespace engine::test
