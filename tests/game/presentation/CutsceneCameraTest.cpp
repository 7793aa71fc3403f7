// The cutscene camera's shots, pauses and sky turn, and the one-pass path animator.
#include "engine/render/RenderSettings.h"
#include "game/presentation/CutsceneTweener.h"
#include "game/presentation/PathTweener.h"
#include "tests/game/presentation/PresentationFixture.h"

#include <vector>

namespace {

using engine::GameObject;
using engine::Vec3;

// Follows an object along scripted moves by sampling its position and yaw at chosen moments. The
// cutscene tests build a list of shots whose start and end points encode the shot number, so the
// camera's x alone tells which shot is running. The sky's rotation is read from the shared render
// settings and serves as a measure of game time passed. The last test uses a different component
// that moves and turns its own object from marker to marker.
class CutsceneCameraTest : public test::PresentationFixture {
  protected:
    // Several markers may share a name, since shots refer to them by pointer and not by path.
    GameObject& marker(const char* name, Vec3 position, Vec3 euler = Vec3(0.f)) {
        GameObject& m = spawn(name);
        m.transform().setPosition(position);
        m.transform().setEulerAngles(euler);
        return m;
    }
    // Shot k runs from (100k, 0, 0) to (100k + 10, 0, 0), turning to 90k + 40 degrees of yaw.
    game::CutsceneTweener& cutscene(int shots, float duration = 3.f) {
        camera = &spawn("Camera");
        std::vector<game::TransitionTween> list;
        for (int k = 0; k < shots; ++k) {
            const float x = 100.f * static_cast<float>(k);
            game::TransitionTween shot;
            shot.startingTransform = &marker("Start", {x, 0.f, 0.f});
            shot.endingTransform = &marker("End", {x + 10.f, 0.f, 0.f},
                                           {0.f, 90.f * static_cast<float>(k) + 40.f, 0.f});
            shot.tweenDuration = duration;
            list.push_back(shot);
        }
        return make<game::CutsceneTweener>("Cutscene", [&](game::CutsceneTweener& c) {
            c.cameraObject = camera;
            c.CameraTransform = list;
        });
    }
    float cameraX() const { return camera->transform().position().x; }
    float cameraYaw() const { return camera->transform().eulerAngles().y; }
    float sky() const {
        return engine::render::RenderSettings::current().skybox.getFloat("_Rotation");
    }

    GameObject* camera = nullptr;
};

} // namespace

// 3-second shots with the 1-second pause: a 4-second rhythm per shot.
TEST_F(CutsceneCameraTest, TwoShotsPlayInTurnWithAOneSecondPauseAndAJumpToEachStart) {
    game::CutsceneTweener& c = cutscene(2);
    EXPECT_FLOAT_EQ(cameraX(), 0.f) << "placed at shot 0's start when enabled";
    seconds(3);
    EXPECT_FLOAT_EQ(cameraX(), 10.f);
    EXPECT_NEAR(cameraYaw(), 40.f, 1e-3f);
    EXPECT_EQ(c.index, 1) << "advanced before the pause";
    // Three quarters of the one-second pause. The next 0.5 s crosses its end at 4 s and leaves
    // shot 1 running for 0.25 s, which is why x is only checked to be above 100.
    seconds(0.75);
    EXPECT_FLOAT_EQ(cameraX(), 10.f) << "still pausing";
    seconds(0.5);
    EXPECT_GT(cameraX(), 100.f) << "jumped to shot 1's start and moving";
    // Shot 1 runs from 4 s to 7 s, and this ends at 7.25 s, inside the second pause.
    seconds(3);
    EXPECT_FLOAT_EQ(cameraX(), 110.f);
    EXPECT_NEAR(cameraYaw(), 130.f, 1e-3f);
    // Reaches 8.5 s: the pause ended at 8 s and the list wrapped, so shot 0 is half a second into
    // its three and has not reached x 10.
    seconds(1.25);
    EXPECT_EQ(c.index, 0);
    EXPECT_LT(cameraX(), 10.f) << "back to shot 0";
}

TEST_F(CutsceneCameraTest, OneShotPlaysOverAndOver) {
    cutscene(1, 1.f);
    std::vector<float> ends;
    for (int pass = 0; pass < 3; ++pass) {
        // One second for the shot and one for the pause make a pass of two seconds, read at the
        // end of each half: x 10, then 0.
        seconds(1);
        ends.push_back(cameraX());
        seconds(1);
        EXPECT_FLOAT_EQ(cameraX(), 0.f) << "jumped back to its start, pass " << pass;
    }
    EXPECT_EQ(ends, (std::vector<float>{10.f, 10.f, 10.f}));
}

TEST_F(CutsceneCameraTest, TheSkyTurnsWithGameTimeAndStandsStillWithTheCameraWhilePaused) {
    cutscene(2, 1.f);
    seconds(0.5);
    // The sky turns 0.4 degrees per second of game time, so half a second gives 0.2.
    EXPECT_FLOAT_EQ(sky(), 0.4f * 0.5f);
    seconds(0.5); // the shot ends; the pause runs in real time
    slowDown(0.f);
    seconds(1.25);
    EXPECT_GT(cameraX(), 99.f) << "the pause elapsed in real time and the camera jumped";
    const float jumped = cameraX();
    seconds(2);
    EXPECT_FLOAT_EQ(cameraX(), jumped) << "the shot waits for game time";
    // Only the one second before the slowdown counts. The 3.25 s spent paused add nothing,
    // although the camera did jump in that time.
    EXPECT_FLOAT_EQ(sky(), 0.4f * 1.f);
}

TEST_F(CutsceneCameraTest, ReEnablingRestartsAtShotZeroAndDisablingStopsTheShot) {
    game::CutsceneTweener& c = cutscene(2, 1.f);
    // Shot 0 takes the first second and its pause the next, so at 2.5 s shot 1 is half played and
    // disabling has a move in flight to stop.
    seconds(2.5); // into shot 1
    ASSERT_EQ(c.index, 1);
    c.gameObject().setActive(false);
    const float x = cameraX();
    seconds(2);
    EXPECT_FLOAT_EQ(cameraX(), x) << "the shot in flight stopped with the cutscene";
    c.gameObject().setActive(true);
    // Checked without stepping a frame: the index and the camera's place must be reset by the
    // enabling itself.
    EXPECT_EQ(c.index, 0);
    EXPECT_FLOAT_EQ(cameraX(), 0.f);
}

TEST_F(CutsceneCameraTest, WithNoShotsNothingMoves) {
    game::CutsceneTweener& c = cutscene(0);
    // Moved away from the origin so that a camera put back to a default position would be noticed.
    // An empty list also leaves the sky unturned.
    camera->transform().setPosition({5.f, 0.f, 0.f});
    seconds(2);
    EXPECT_FLOAT_EQ(cameraX(), 5.f);
    EXPECT_FLOAT_EQ(sky(), 0.f);
    EXPECT_EQ(c.index, 0);
}

// Each marker: a move, then a turn, each waiting tweenDuration x its place before it.
TEST_F(CutsceneCameraTest, APathMovesThenTurnsToEachMarkerWaitingLongerBeforeEach) {
    GameObject& a = marker("A", {10.f, 0.f, 0.f}, {0.f, 30.f, 0.f});
    GameObject& b = marker("B", {20.f, 0.f, 0.f}, {0.f, 60.f, 0.f});
    game::PathTweener& p = make<game::PathTweener>("Mover", [&](game::PathTweener& t) {
        t.pathTransforms = {engine::Ref<GameObject>(&a), engine::Ref<GameObject>(&b)};
    });
    auto x = [&] { return p.transform().position().x; };
    auto yaw = [&] { return p.transform().eulerAngles().y; };
    // With the default duration the timeline is: move to A until 1 s, turn until 2 s, wait until 3
    // s, move to B until 4 s, wait until 5 s, turn until 6 s. Marker A has place 0, so its waits
    // are zero.
    seconds(1);
    EXPECT_FLOAT_EQ(x(), 10.f);
    EXPECT_NEAR(yaw(), 0.f, 1e-3f);
    seconds(1);
    EXPECT_NEAR(yaw(), 30.f, 1e-3f);
    seconds(1); // the pause before marker B's move
    EXPECT_FLOAT_EQ(x(), 10.f);
    seconds(1);
    EXPECT_FLOAT_EQ(x(), 20.f);
    seconds(2); // a pause and the turn
    EXPECT_NEAR(yaw(), 60.f, 1e-3f);
    seconds(5);
    EXPECT_FLOAT_EQ(x(), 20.f) << "played once";
}
