// A timed destroy: the object goes once its delay of game time has passed, never in the frame
// it was asked in, whatever becomes of the component that asked (switched off with its
// object, as a picked-up coin is).
#include "engine/meta/TypeBuilder.h"
#include "engine/sched/Scheduler.h"
#include "tests/engine/support/EngineFixture.h"

namespace engine::test {
namespace {

// Asks for its object's removal in its first update.
class SelfRemover : public Component {
  public:
    double after = 0.0;
    void update() override {
        if (!asked_)
            world().scheduler()->destroyAfter(gameObject(), after);
        asked_ = true;
    }

  private:
    bool asked_ = false;
};

class TimedDestroyTest : public EngineFixture {
  protected:
    TimedDestroyTest() {
        registry.add<SelfRemover>("SelfRemover", [](meta::TypeBuilder<SelfRemover>&) {});
    }
};

TEST_F(TimedDestroyTest, ARemovalAskedForInAFrameWaitsForALaterFrameEvenWithNoDelay) {
    GameObject& o = spawn("Now");
    attach<SelfRemover>(o);
    const Ref<GameObject> ref(o);
    frames(1);
    EXPECT_TRUE(ref) << "not in the frame it was asked in";
    frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(TimedDestroyTest, ARemovalOutlivesTheDeactivationOfItsObjectAndGoesOnTime) {
    GameObject& o = spawn("Coin");
    attach<SelfRemover>(o).after = 1.0;
    const Ref<GameObject> ref(o);
    frames(1);
    o.setActive(false); // routines and invocations of its components end here
    const double asked = time().time;
    while (ref && time().time < asked + 2.0)
        frames(1);
    EXPECT_FALSE(ref);
    EXPECT_GE(time().time, asked + 1.0 - 1.0 / 60.0);
    EXPECT_LT(time().time, asked + 1.0 + 2.0 / 60.0);
    EXPECT_EQ(scheduler().pendingDestroys(), 0u);
}

} // namespace
} // namespace engine::test
