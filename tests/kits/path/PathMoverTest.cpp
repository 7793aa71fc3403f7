// The waypoint path mover: speed along the points, looping, pause and resume, lost points.
#include "kits/path/PathMover.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/kits/support/KitFixture.h"

#include <glm/geometric.hpp>

namespace kits::test {
namespace {

using path::PathMover;

class PathMoverTest : public KitFixture {
  protected:
    // A walker at the origin with points at (0,0,10), (10,0,10), (10,0,0); 5 m/s.
    PathMover& walker(bool loop) {
        engine::GameObject& o = engine->world().createObject("Walker");
        auto* mover = o.addComponent<PathMover>();
        const engine::Vec3 points[] = {{0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
        for (const engine::Vec3& p : points) {
            engine::GameObject& w = engine->world().createObject("Point");
            w.transform().setPosition(p);
            mover->waypoints.emplace_back(w);
        }
        mover->speed = 5.f;
        mover->loop = loop;
        return *mover;
    }
    static engine::Vec3 at(const PathMover& m) { return m.transform().position(); }
    // Frames for `seconds` of game time at 1/60 s a frame.
    void run(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    static bool near(engine::Vec3 a, engine::Vec3 b) { return glm::length(a - b) < 0.05f; }
};

TEST_F(PathMoverTest, ItWalksThePointsAtItsSpeedAndStopsAtTheEndUnlessLooping) {
    PathMover& once = walker(false);
    run(1.0);
    EXPECT_TRUE(near(at(once), {0, 0, 5})) << at(once).z;
    run(2.0); // 10 m to the first point, 5 along the second leg
    EXPECT_TRUE(near(at(once), {5, 0, 10})) << at(once).x;
    run(4.0);
    EXPECT_TRUE(once.finished());
    EXPECT_TRUE(near(at(once), {10, 0, 0}));
    once.gameObject().destroy();
    frames(1);

    PathMover& looping = walker(true);
    run(7.0); // 30 m: the three legs, then 5 m back toward the first point
    EXPECT_FALSE(looping.finished());
    EXPECT_EQ(looping.currentWaypoint, 0);
}

TEST_F(PathMoverTest, APausedWalkerHoldsItsPlaceUntilResumed) {
    PathMover& m = walker(false);
    run(1.0);
    m.Pause();
    const engine::Vec3 held = at(m);
    run(2.0);
    EXPECT_TRUE(near(at(m), held));
    m.Resume();
    run(1.0);
    EXPECT_TRUE(near(at(m), {0, 0, 10}));
}

TEST_F(PathMoverTest, APointThatNoLongerExistsIsPassedOver) {
    PathMover& m = walker(false);
    m.waypoints[0]->destroy();
    frames(1);
    run(1.0);
    EXPECT_EQ(m.currentWaypoint, 1);
    EXPECT_GT(at(m).x, 0.f);
}

} // namespace
} // namespace kits::test
