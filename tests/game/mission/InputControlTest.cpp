/*
 * Checks the chain from touch and pad input to the player on foot. InputControl turns the shared
 * TouchInput state into fields once a frame, after a scripted forward run that follows each
 * enable; FootInputDriver reads those fields and works the body, camera and weapons. Tests write
 * buttons and axes first, run a frame, then read the result. Most call pastScriptedStart
 * beforehand, because until then the script decides the movement and the controls are not read.
 */
#include "game/mission/InputControl.h"
#include "engine/loop/Services.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/GameTypes.h"
#include "game/mission/FootInputDriver.h"
#include "kits/shooter/PlayerCharacter.h"
#include "kits/shooter/Weapon.h"
#include "kits/shooter/WeaponManager.h"
#include "kits/touch/TouchInput.h"
#include "tests/support/DeviceRun.h"

#include <glm/geometric.hpp>

namespace test {
namespace {

using game::InputControl;
using kits::touch::TouchInput;

class InputControlTest : public DeviceRun {
  protected:
    InputControlTest() : DeviceRun({&game::registerGameTypes}) {
        startRun();
        engine::installServices(*engine);
        player = &engine->world().createObject("Player");
        character = player->addComponent<kits::shooter::PlayerCharacter>();
        control = player->addComponent<InputControl>();
        // This frame already counts towards the scripted run, so tests that count frames start
        // from one, not zero.
        engine->frame(); // the start step
    }

    // Past the scripted run: the controls are being read.
    void pastScriptedStart() {
        // Reading starts within 70 frames of the enable, so 72 more after the one in the
        // constructor leave a small margin.
        engine->runFrames(72); // 1.2 s at 60 frames a second
        ASSERT_TRUE(control->isInputRetrieving);
    }
    TouchInput& in() { return TouchInput::current(); }

    engine::GameObject* player = nullptr;
    kits::shooter::PlayerCharacter* character = nullptr;
    InputControl* control = nullptr;
};

TEST_F(InputControlTest, EnablingRunsForwardForASecondThenReadsTheControls) {
    in().setButton("Back", true); // the scripted run goes forward whatever the controls say
    EXPECT_TRUE(control->sprintHold);
    EXPECT_EQ(control->moveY, 1.f);
    engine->time().timeScale = 0.f; // real time: a paused game still finishes the script
    engine->runFrames(58);          // 59 frames of 1/60 s since the enable
    EXPECT_TRUE(control->sprintHold);
    // The 60th frame completes the second: sprinting stops here, but moveY stays at 1 until the
    // controls are read, some frames later.
    engine->runFrames(1);
    EXPECT_FALSE(control->sprintHold);
    EXPECT_EQ(control->moveY, 1.f);
    EXPECT_FALSE(control->isInputRetrieving);
    engine->runFrames(10);
    EXPECT_TRUE(control->isInputRetrieving);
    // The flag only opens the reading; the held Back button reaches moveY in the following frame.
    engine->frame();
    EXPECT_EQ(control->moveY, -1.f);

    // Disabling drops the flag at once, with no frame in between, and enabling starts the script
    // again just as directly.
    control->setEnabled(false);
    EXPECT_FALSE(control->isInputRetrieving);
    control->setEnabled(true);
    EXPECT_TRUE(control->sprintHold) << "each re-enable repeats the scripted start";
    EXPECT_EQ(control->moveY, 1.f);
}

TEST_F(InputControlTest, MovementButtonsAndStickCombineAsTheTableSays) {
    pastScriptedStart();
    struct Case {
        const char* what;
        std::vector<const char*> held;
        engine::Vec2 stick;
        float moveX, moveY;
    };
    // The dead zone is 0.2 and the rest is stretched to the full range: (0.6 - 0.2) / 0.8 = 0.5,
    // while 0.19 gives 0. It works on the stick's length, so a diagonal of 0.6 becomes 0.5 /
    // sqrt(2) = 0.354 on each axis; treating each axis alone would give (0.424 - 0.2) / 0.8 =
    // 0.28. A button adds 1 to the stick before the clamp, so 1 + 1 ends at 1.
    const Case cases[] = {
        {"left and right cancel out", {"Left", "Right"}, {0.f, 0.f}, 0.f, 0.f},
        {"forward and back cancel out", {"Forward", "Back"}, {0.f, 0.f}, 0.f, 0.f},
        {"left alone", {"Left"}, {0.f, 0.f}, -1.f, 0.f},
        {"back alone", {"Back"}, {0.f, 0.f}, 0.f, -1.f},
        {"a stick inside the dead zone", {}, {0.19f, 0.f}, 0.f, 0.f},
        {"a stick at 0.6 gives 0.5", {}, {0.f, 0.6f}, 0.f, 0.5f},
        {"a diagonal keeps its direction",
         {},
         {0.6f / std::sqrt(2.f), 0.6f / std::sqrt(2.f)},
         0.5f / std::sqrt(2.f),
         0.5f / std::sqrt(2.f)},
        {"a button and a full stick clamp to 1", {"Right"}, {1.f, 0.f}, 1.f, 0.f},
    };
    for (const Case& c : cases) {
        // Buttons stay down until they are released, so those of the previous case are let go
        // first. The stick needs no such step, as each case sets both axes.
        for (const char* b : {"Left", "Right", "Forward", "Back"})
            in().setButton(b, false);
        for (const char* b : c.held)
            in().setButton(b, true);
        in().setAxis("Joystick Move X", c.stick.x);
        in().setAxis("Joystick Move Y", c.stick.y);
        engine->frame();
        EXPECT_NEAR(control->moveX, c.moveX, 1e-5f) << c.what;
        EXPECT_NEAR(control->moveY, c.moveY, 1e-5f) << c.what;
    }
}

TEST_F(InputControlTest, LookAddsTheRawMouseToTheAcceleratedStick) {
    pastScriptedStart();
    in().setAxis("Joystick Look X", 1.f);
    // A nudge is a movement that is used up by one frame, unlike setAxis, which holds its value
    // until it is set again.
    in().nudgeAxis("Mouse Y", 2.f);
    engine->frame();
    // 1 x 0.125 x 8 x (1/60 x 60) = 1, then the dead zone: (1 - 0.2) / 0.8 = 1.
    EXPECT_NEAR(control->AccelerateInput(1.f), 1.f, 1e-4f);
    // Half the deflection gives a quarter of the output and keeps its sign, so small movements of
    // the stick aim more finely.
    EXPECT_NEAR(control->AccelerateInput(-0.5f), -0.25f, 1e-4f);
    EXPECT_NEAR(control->lookX, 1.f, 1e-4f);
    // The mouse part passes through unscaled and is not clamped to 1.
    EXPECT_NEAR(control->lookY, 2.f, 1e-4f);
    engine->frame();
    EXPECT_NEAR(control->lookY, 0.f, 1e-4f) << "a pad's movement counts for one frame";
}

TEST_F(InputControlTest, TheDpadPressesOnlyInTheFirstFrameItIsHeld) {
    pastScriptedStart();
    in().setAxis("Xbox Dpad X", 1.f);
    engine->frame();
    EXPECT_TRUE(control->xboxDpadRightHold);
    EXPECT_TRUE(control->xboxDpadRightPress);
    for (int i = 0; i < 3; ++i) {
        engine->frame();
        EXPECT_TRUE(control->xboxDpadRightHold);
        EXPECT_FALSE(control->xboxDpadRightPress);
    }
    // Straight from right to left with no frame at rest between: the right side has to let go and
    // the left has to register a new press in the same frame.
    in().setAxis("Xbox Dpad X", -1.f);
    engine->frame();
    EXPECT_FALSE(control->xboxDpadRightHold);
    EXPECT_TRUE(control->xboxDpadLeftPress);
    EXPECT_FALSE(control->xbdpRstate);
    // The two axes are tracked apart, so left is released and up is pressed within one frame.
    in().setAxis("Xbox Dpad X", 0.f);
    in().setAxis("Xbox Dpad Y", 1.f);
    engine->frame();
    EXPECT_FALSE(control->xboxDpadLeftHold);
    EXPECT_FALSE(control->xbdpLstate);
    EXPECT_TRUE(control->xboxDpadUpPress);
}

TEST_F(InputControlTest, ButtonsFillHeldPressedAndReleasedFlags) {
    pastScriptedStart();
    for (const char* b : {"Fire", "Reload", "Use", "Select Weapon 3", "Select Weapon 0", "Sprint"})
        in().setButton(b, true);
    in().setAxis("Xbox L Trigger", 0.5f);
    engine->frame();
    EXPECT_TRUE(control->fireHold);
    EXPECT_TRUE(control->firePress);
    EXPECT_TRUE(control->zoomHold) << "the left trigger aims";
    // Only zoomHold follows the trigger here; the Zoom button itself is not down.
    EXPECT_FALSE(control->zoomPress);
    EXPECT_TRUE(control->reloadPress);
    EXPECT_TRUE(control->usePress);
    EXPECT_TRUE(control->selectWeap3Press);
    EXPECT_TRUE(control->selectWeap0Press);
    EXPECT_FALSE(control->selectWeap1Press);
    EXPECT_TRUE(control->sprintHold);
    // Nothing has changed on the controls, so the held flags stay and the pressed ones drop after
    // their single frame.
    engine->frame();
    EXPECT_TRUE(control->fireHold);
    EXPECT_FALSE(control->firePress);
    EXPECT_FALSE(control->reloadPress);
    in().setButton("Use", false);
    engine->frame();
    EXPECT_FALSE(control->useHold);
    EXPECT_TRUE(control->usePressUp);
}

TEST_F(InputControlTest, WhileRestartingOnlyFireIsLetGo) {
    pastScriptedStart();
    in().setButton("Fire", true);
    in().setButton("Left", true);
    engine->frame();
    ASSERT_TRUE(control->fireHold);
    // From here on the controls are no longer copied. Fire is still held down and yet reads as
    // released, while Left has been let go and still reads as held.
    character->restarting = true;
    in().setButton("Left", false);
    engine->frame();
    EXPECT_FALSE(control->fireHold);
    EXPECT_EQ(control->moveX, -1.f) << "the other fields keep their last values";
    EXPECT_TRUE(control->leftHold);
}

// The rig reading the state: a body, a camera and a rack of two owned guns of three.
class FootInputDriverTest : public InputControlTest {
  protected:
    // Builds the chain player, camera, rack, guns. There are four slots, 0 to 3, and each is owned
    // except slot 2, which leaves a gap for the selection tests to skip.
    FootInputDriverTest() {
        body = player->addComponent<engine::Rigidbody>();
        // Without gravity the body's velocity comes from the driver alone, so its full length can
        // be compared with 0.
        body->useGravity = false;
        camera = &engine->world().createObject("Camera");
        camera->setParent(player);
        camera->addComponent<engine::render::Camera>();
        engine::GameObject& rackObject = engine->world().createObject("Weapons");
        rackObject.setParent(camera);
        rack = rackObject.addComponent<kits::shooter::WeaponManager>();
        for (int slot = 0; slot < 4; ++slot) {
            engine::GameObject& gun = engine->world().createObject("Gun" + std::to_string(slot));
            gun.setParent(&rackObject);
            auto* w = gun.addComponent<kits::shooter::Weapon>();
            w->owned = slot != 2;
            w->cameraObject = engine::Ref<engine::GameObject>(*camera);
            rack->weaponOrder.push_back(engine::Ref<engine::GameObject>(gun));
        }
        // Added last, when the body, camera and rack are in place for it to find; the frame after
        // it runs its start step and is the second frame of the scripted run.
        driver = player->addComponent<game::FootInputDriver>();
        engine->frame();
    }
    // The slot must be one of the four built above, as the pointer is used without a check.
    kits::shooter::Weapon& gun(int slot) { return *rack->weaponAt(slot); }

    engine::Rigidbody* body = nullptr;
    engine::GameObject* camera = nullptr;
    kits::shooter::WeaponManager* rack = nullptr;
    game::FootInputDriver* driver = nullptr;
};

TEST_F(FootInputDriverTest, TheScriptedStartSprintsTheCharacterForward) {
    engine->frame();
    // The player has not turned yet, so forward is world +Z, and for the same reason Right in the
    // next test moves it along +X.
    EXPECT_NEAR(body->velocity.z, driver->sprintSpeed, 1e-4f);
    pastScriptedStart();
    engine->frame();
    EXPECT_NEAR(glm::length(body->velocity), 0.f, 1e-4f) << "the controls at rest stop it";
}

TEST_F(FootInputDriverTest, WalkingTurningZoomingAndReloadingWorkTheRig) {
    pastScriptedStart();
    in().setButton("Right", true);
    engine->frame();
    EXPECT_NEAR(body->velocity.x, driver->walkSpeed, 1e-4f);
    in().setButton("Right", false);
    // The turn goes to the player object, not only to the camera, so the heading is read from its
    // y angle.
    in().nudgeAxis("Mouse X", 45.f); // 90 degrees at 2 degrees a unit
    in().setButton("Zoom", true);
    engine->frame();
    EXPECT_NEAR(player->transform().eulerAngles().y, 90.f, 1e-2f);
    EXPECT_EQ(camera->getComponent<engine::render::Camera>()->fieldOfView(),
              driver->zoomFieldOfView);
    in().setButton("Zoom", false);
    engine->frame();
    // Letting go of Zoom restores the field of view the camera had before, not one set by the
    // driver's zoom value.
    EXPECT_EQ(camera->getComponent<engine::render::Camera>()->fieldOfView(), 60.f);

    rack->SelectWeapon(0);
    gun(0).ammoInMagazine = 1;
    gun(0).spareAmmo = 10;
    in().setButton("Reload", true);
    engine->frame();
    // The ten spare rounds join the one still loaded, 1 + 10 = 11; a reload neither discards what
    // is in the magazine nor takes more than there is.
    EXPECT_EQ(gun(0).ammoInMagazine, 11);
    EXPECT_EQ(gun(0).spareAmmo, 0);
}

TEST_F(FootInputDriverTest, WeaponSelectionTakesOnlyOwnedGuns) {
    pastScriptedStart();
    rack->SelectWeapon(1);
    in().setButton("Select Weapon 2", true);
    engine->frame();
    EXPECT_EQ(rack->currentWeapon, 1);
    EXPECT_FALSE(gun(2).owned) << "selecting never gives a weapon";
    // Select Weapon 2 is still held down, but its press lasted one frame, so it does not compete
    // with this one.
    in().setButton("Select Next Weapon", true);
    engine->frame();
    EXPECT_EQ(rack->currentWeapon, 3) << "next skips the gun not owned";
    in().setButton("Select Next Weapon", false);
    // A negative scroll steps back: from 3 it passes the gun not owned in slot 2 and stops at 1.
    in().setAxis("Mouse Scroll Wheel", -1.f);
    engine->frame();
    EXPECT_EQ(rack->currentWeapon, 1);
}

TEST_F(FootInputDriverTest, FireShootsOnThePressAndAgainEachIntervalWhileHeld) {
    pastScriptedStart();
    rack->SelectWeapon(0);
    gun(0).ammoInMagazine = 30;
    in().setButton("Fire", true);
    engine->frame();
    EXPECT_EQ(gun(0).ammoInMagazine, 29);
    engine->runFrames(5); // 0.083 s: inside the interval
    EXPECT_EQ(gun(0).ammoInMagazine, 29);
    // Ten frames after the first shot is 0.167 s, time for exactly one more round, so the interval
    // lies between 0.083 and 0.167 s.
    engine->runFrames(5);
    EXPECT_EQ(gun(0).ammoInMagazine, 28);
}

} // namespace
} // namespace test
