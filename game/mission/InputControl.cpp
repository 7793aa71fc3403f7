/*
 * Polls the named controls once per update and copies them into public fields that other code can
 * read. isInputRetrieving is the gate: onEnable leaves it closed and writes a forward sprint by
 * hand, the routine it starts opens the gate at the end, and onDisable closes it again. Behind the
 * gate, update also needs a player character that is not restarting. Movement, look, pad and
 * button readers then each overwrite their own group of fields, so a value written from outside
 * lasts only until the next read.
 */
#include "game/mission/InputControl.h"

#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "kits/shooter/PlayerCharacter.h"
#include "kits/touch/TouchInput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

namespace game {

namespace {

// The gain and the slope multiply to 1, so at the reference frame rate the curve is a plain signed
// square. Changing just one of them rescales the whole look speed.
constexpr float kAccelerationGain = 0.125f;
constexpr float kAccelerationSlope = 8.f;
constexpr float kReferenceFps = 60.f;

// Each reader asks for the current instance again, so no reference to it is kept from one frame to
// the next.
kits::touch::TouchInput& controls() {
    return kits::touch::TouchInput::current();
}

// -1, 0 or +1 from two opposite buttons; both held cancel out.
float buttonAxis(bool negative, bool positive) {
    // Equality covers neither button as well as both, which leaves exactly one held for the line
    // below.
    if (negative == positive)
        return 0.f;
    return positive ? 1.f : -1.f;
}

// The three flags of one pad side, as references into the component. Copies of this struct still
// write to the same fields, which is why it can be passed and looped over by value. The braces in
// readDpad fill it by position, so the order hold, press, latch matters.
struct DpadDirection {
    bool& hold;
    bool& press;
    bool& latch;
};

// One side of the pad pushed: held, and pressed only on the frame its latch first sets.
void pushDpad(DpadDirection pushed, DpadDirection other) {
    other.hold = false;
    pushed.hold = true;
    // Dropping the opposite latch lets a direct swing from left to right and back count as a new
    // press each time, without a frame at the centre.
    other.latch = false;
    // Must be worked out before the latch is set. On the first frame the latch is false, so press
    // is true; on the second the latch is true and press goes false while hold stays true.
    pushed.press = !pushed.latch;
    pushed.latch = true;
}

// The sign alone picks the side, with no threshold, so any value other than zero counts as a push.
// At zero both sides are cleared, latches included, which arms the next push to give a press
// again.
void readDpadAxis(float value, DpadDirection negative, DpadDirection positive) {
    if (value > 0.f)
        pushDpad(positive, negative);
    else if (value < 0.f)
        pushDpad(negative, positive);
    else
        for (DpadDirection d : {negative, positive})
            d.hold = d.press = d.latch = false;
}

} // namespace

// The absolute value keeps the sign through the squaring. With a smoothed frame time of 1/60 s,
// 0.5 gives 0.5 * 0.125 * 4 = 0.25 and -0.5 gives -0.25; at 1/30 s the same 0.5 gives 0.5. The
// result can therefore exceed 1 on slow frames.
float InputControl::AccelerateInput(float input) const {
    const float frameTime = engine::runTime().smoothDeltaTime;
    return input * kAccelerationGain * (std::fabs(input) * kAccelerationSlope) * frameTime *
           kReferenceFps;
}

engine::Vec2 InputControl::applyDeadzone(engine::Vec2 v) const {
    const float length = glm::length(v);
    // The second test matters when deadzone is 0: a centred stick would pass the first one and
    // then be divided by its zero length.
    if (length < deadzone || length <= 0.f)
        return {0.f, 0.f};
    // Not capped: a length above 1 comes out above 1, and readMovement does the clamping for the
    // move stick.
    return v / length * ((length - deadzone) / (1.f - deadzone));
}

// Hands out the address of the flag so that readButtons can fill all ten in a loop. The table is
// ordered by slot number, so slot 0 comes first here although its field is declared last.
// readButtons dereferences the result unchecked, which holds because it passes only 0 to 9.
bool* InputControl::selectWeaponPress(int slot) {
    std::array<bool*, 10> flags{&selectWeap0Press, &selectWeap1Press, &selectWeap2Press,
                                &selectWeap3Press, &selectWeap4Press, &selectWeap5Press,
                                &selectWeap6Press, &selectWeap7Press, &selectWeap8Press,
                                &selectWeap9Press};
    return slot >= 0 && slot < 10 ? flags[static_cast<std::size_t>(slot)] : nullptr;
}

// The reference stays empty if this object has no PlayerCharacter; update then reads no controls
// and keeps fireHold false.
void InputControl::start() {
    PlayerCharacterComponent = gameObject().getComponent<kits::shooter::PlayerCharacter>();
}

// These two fields are set by hand and hold their values because update returns early until the
// routine has finished.
void InputControl::onEnable() {
    sprintHold = true;
    moveY = 1.f;
    startRoutine(DelayedInputRetriever());
}

// Closing the gate here is what lets the scripted run work on the next enabling; left open, update
// would overwrite sprintHold and moveY from the controls at once.
void InputControl::onDisable() {
    isInputRetrieving = false;
}

// Lets go of the sprint first and the forward motion second. The gate is opened last, 1.15 s after
// the start, so the controls never mix with the scripted values.
engine::Routine InputControl::DelayedInputRetriever() {
    co_await engine::realtime(kScriptedSprintSeconds);
    sprintHold = false;
    co_await engine::realtime(kScriptedReleaseSeconds);
    moveY = 0.f;
    isInputRetrieving = true;
}

void InputControl::update() {
    if (!isInputRetrieving)
        return;
    const kits::shooter::PlayerCharacter* character = PlayerCharacterComponent.get();
    // Only the trigger is released while the character is missing or restarting, so a held shot
    // doesn't carry on. The other fields keep what was last read.
    if (!character || character->restarting) {
        fireHold = false;
        return;
    }
    // Each reader writes its own fields and uses none from the others, apart from fireHold and
    // zoomHold, which are set here because they join a trigger axis with a button.
    readMovement();
    readLook();
    const kits::touch::TouchInput& in = controls();
    // The trigger needs more than a tenth of its range to count, so slight play doesn't fire. It
    // feeds the hold flag alone: firePress in readButtons comes from the "Fire" button, and
    // zoomPress likewise from "Zoom".
    fireHold = in.axisRaw("Xbox R Trigger") > kTriggerThreshold || in.button("Fire");
    zoomHold = in.axisRaw("Xbox L Trigger") > kTriggerThreshold || in.button("Zoom");
    readDpad();
    readButtons();
}

// Buttons and stick add up, so either works alone and both can be used together.
void InputControl::readMovement() {
    const kits::touch::TouchInput& in = controls();
    leftHold = in.button("Left");
    rightHold = in.button("Right");
    forwardHold = in.button("Forward");
    backHold = in.button("Back");
    // The first argument is the negative side: left and back give -1, right and forward give 1.
    moveXButton = buttonAxis(leftHold, rightHold);
    moveYButton = buttonAxis(backHold, forwardHold);
    moveInput = applyDeadzone({in.axis("Joystick Move X"), in.axis("Joystick Move Y")});
    // Keeps the sum within full speed: the right button with the stick at 0.5 makes 1.5 and is cut
    // to 1, while the left button with the same stick gives -0.5. It also trims a diagonal push
    // whose length goes beyond 1.
    moveX = std::clamp(moveXButton + moveInput.x, -1.f, 1.f);
    moveY = std::clamp(moveYButton + moveInput.y, -1.f, 1.f);
}

// The stick is accelerated per axis first and the dead zone is applied to the result. At 60 frames
// a second, a push of 0.6 on one axis becomes 0.36, then (0.36 - 0.2) / 0.8 = 0.2.
void InputControl::readLook() {
    const kits::touch::TouchInput& in = controls();
    lookInput = applyDeadzone(
        {AccelerateInput(in.axis("Joystick Look X")), AccelerateInput(in.axis("Joystick Look Y"))});
    // The pointer is added as it comes, without curve, dead zone or frame time, and the sum is not
    // clamped as the movement is.
    lookX = in.axisRaw("Mouse X") + lookInput.x;
    lookY = in.axisRaw("Mouse Y") + lookInput.y;
}

void InputControl::readDpad() {
    const kits::touch::TouchInput& in = controls();
    // The negative side goes first: left for X and down for Y. Swapping the two groups would
    // mirror the pad.
    readDpadAxis(in.axis("Xbox Dpad X"), {xboxDpadLeftHold, xboxDpadLeftPress, xbdpLstate},
                 {xboxDpadRightHold, xboxDpadRightPress, xbdpRstate});
    readDpadAxis(in.axis("Xbox Dpad Y"), {xboxDpadDownHold, xboxDpadDownPress, xbdpDstate},
                 {xboxDpadUpHold, xboxDpadUpPress, xbdpUstate});
}

// Hold fields follow the state of a control, and press fields are true only for the frame it goes
// down, so each must be rewritten on every read. Some controls fill both, and "Use" also reports
// its release.
void InputControl::readButtons() {
    const kits::touch::TouchInput& in = controls();
    mouseWheel = in.axis("Mouse Scroll Wheel");
    firePress = in.buttonDown("Fire");
    zoomPress = in.buttonDown("Zoom");
    reloadPress = in.buttonDown("Reload");
    fireModePress = in.buttonDown("Fire Mode");
    jumpHold = in.button("Jump");
    jumpPress = in.buttonDown("Jump");
    crouchHold = in.button("Crouch");
    proneHold = in.button("Prone");
    // Takes over the field that the scripted run set by hand, so from here on sprinting depends on
    // the button.
    sprintHold = in.button("Sprint");
    leanLeftHold = in.button("Lean Left");
    leanRightHold = in.button("Lean Right");
    useHold = in.button("Use");
    usePress = in.buttonDown("Use");
    usePressUp = in.buttonUp("Use");
    toggleCameraHold = in.button("Toggle Camera");
    toggleCameraDown = in.buttonDown("Toggle Camera");
    grenadeHold = in.button("Throw Grenade");
    meleePress = in.buttonDown("Melee Attack");
    flashlightPress = in.buttonDown("Toggle Flashlight");
    holsterPress = in.buttonDown("Holster Weapon");
    dropPress = in.buttonDown("Drop Weapon");
    bulletTimePress = in.buttonDown("Bullet Time");
    deadzonePress = in.buttonDown("Toggle Deadzone Aiming");
    helpPress = in.buttonDown("Help");
    menuPress = in.buttonDown("Main Menu");
    pausePress = in.buttonDown("Pause");
    selectNextPress = in.buttonDown("Select Next Weapon");
    selectPrevPress = in.buttonDown("Select Previous Weapon");
    selectGrenPress = in.buttonDown("Select Next Grenade");
    // "Select Weapon 1" .. "Select Weapon 9", then "Select Weapon 0".
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0})
        *selectWeaponPress(n) = in.buttonDown("Select Weapon " + std::to_string(n));
}

void InputControl::describe(engine::meta::TypeBuilder<InputControl>& t) {
    using C = InputControl;
    // Places update in the engine's Input phase; code that reads these fields in the same frame
    // depends on when that phase runs. The strings repeat the member names, so a renamed member
    // needs its string looked at too.
    t.updatePhase(engine::UpdatePhase::Input)
        .field("PlayerCharacterComponent", &C::PlayerCharacterComponent)
        .help("the on-foot player character on this object, taken at start")
        .field("fireHold", &C::fireHold)
        .help("the \"Fire\" control (or the right trigger) is held")
        .field("firePress", &C::firePress)
        .help("the \"Fire\" control went down this frame")
        .field("reloadPress", &C::reloadPress)
        .help("the \"Reload\" control went down this frame")
        .field("fireModePress", &C::fireModePress)
        .help("the \"Fire Mode\" control went down this frame")
        .field("jumpHold", &C::jumpHold)
        .help("the \"Jump\" control is held")
        .field("jumpPress", &C::jumpPress)
        .help("the \"Jump\" control went down this frame")
        .field("crouchHold", &C::crouchHold)
        .help("the \"Crouch\" control is held")
        .field("proneHold", &C::proneHold)
        .help("the \"Prone\" control is held")
        .field("sprintHold", &C::sprintHold)
        .help("the \"Sprint\" control is held")
        .field("zoomHold", &C::zoomHold)
        .help("the \"Zoom\" control (or the left trigger) is held")
        .field("zoomPress", &C::zoomPress)
        .help("the \"Zoom\" control went down this frame")
        .field("leanLeftHold", &C::leanLeftHold)
        .help("the \"Lean Left\" control is held")
        .field("leanRightHold", &C::leanRightHold)
        .help("the \"Lean Right\" control is held")
        .field("useHold", &C::useHold)
        .help("the \"Use\" control is held")
        .field("usePress", &C::usePress)
        .help("the \"Use\" control went down this frame")
        .field("usePressUp", &C::usePressUp)
        .help("the \"Use\" control came up this frame")
        .field("toggleCameraHold", &C::toggleCameraHold)
        .help("the \"Toggle Camera\" control is held")
        .field("toggleCameraDown", &C::toggleCameraDown)
        .help("the \"Toggle Camera\" control went down this frame")
        .field("grenadeHold", &C::grenadeHold)
        .help("the \"Throw Grenade\" control is held")
        .field("deadzonePress", &C::deadzonePress)
        .help("the \"Toggle Deadzone Aiming\" control went down this frame")
        .field("meleePress", &C::meleePress)
        .help("the \"Melee Attack\" control went down this frame")
        .field("flashlightPress", &C::flashlightPress)
        .help("the \"Toggle Flashlight\" control went down this frame")
        .field("holsterPress", &C::holsterPress)
        .help("the \"Holster Weapon\" control went down this frame")
        .field("dropPress", &C::dropPress)
        .help("the \"Drop Weapon\" control went down this frame")
        .field("bulletTimePress", &C::bulletTimePress)
        .help("the \"Bullet Time\" control went down this frame")
        .field("moveHold", &C::moveHold)
        .help("not written here; kept for the on-foot kit")
        .field("movePress", &C::movePress)
        .help("not written here; kept for the on-foot kit")
        .field("throwHold", &C::throwHold)
        .help("not written here; kept for the on-foot kit")
        .field("helpPress", &C::helpPress)
        .help("the \"Help\" control went down this frame")
        .field("menuPress", &C::menuPress)
        .help("the \"Main Menu\" control went down this frame")
        .field("pausePress", &C::pausePress)
        .help("the \"Pause\" control went down this frame")
        .field("selectNextPress", &C::selectNextPress)
        .help("the \"Select Next Weapon\" control went down this frame")
        .field("selectPrevPress", &C::selectPrevPress)
        .help("the \"Select Previous Weapon\" control went down this frame")
        .field("selectGrenPress", &C::selectGrenPress)
        .help("the \"Select Next Grenade\" control went down this frame")
        .field("selectWeap1Press", &C::selectWeap1Press)
        .help("the \"Select Weapon 1\" control went down this frame")
        .field("selectWeap2Press", &C::selectWeap2Press)
        .help("the \"Select Weapon 2\" control went down this frame")
        .field("selectWeap3Press", &C::selectWeap3Press)
        .help("the \"Select Weapon 3\" control went down this frame")
        .field("selectWeap4Press", &C::selectWeap4Press)
        .help("the \"Select Weapon 4\" control went down this frame")
        .field("selectWeap5Press", &C::selectWeap5Press)
        .help("the \"Select Weapon 5\" control went down this frame")
        .field("selectWeap6Press", &C::selectWeap6Press)
        .help("the \"Select Weapon 6\" control went down this frame")
        .field("selectWeap7Press", &C::selectWeap7Press)
        .help("the \"Select Weapon 7\" control went down this frame")
        .field("selectWeap8Press", &C::selectWeap8Press)
        .help("the \"Select Weapon 8\" control went down this frame")
        .field("selectWeap9Press", &C::selectWeap9Press)
        .help("the \"Select Weapon 9\" control went down this frame")
        .field("selectWeap0Press", &C::selectWeap0Press)
        .help("the \"Select Weapon 0\" control went down this frame")
        .field("mouseWheel", &C::mouseWheel)
        .help("the scroll axis")
        .field("leftHold", &C::leftHold)
        .help("the \"Left\" control is held")
        .field("rightHold", &C::rightHold)
        .help("the \"Right\" control is held")
        .field("forwardHold", &C::forwardHold)
        .help("the \"Forward\" control is held")
        .field("backHold", &C::backHold)
        .help("the \"Back\" control is held")
        .field("moveXButton", &C::moveXButton)
        .help("-1, 0 or 1 across, from the movement buttons")
        .field("moveYButton", &C::moveYButton)
        .help("-1, 0 or 1 ahead, from the movement buttons")
        .field("deadzone", &C::deadzone)
        .help("the sticks' radial dead zone, 0 to 1 of their throw")
        .field("moveInput", &C::moveInput)
        .help("the move stick after the dead zone")
        .field("lookInput", &C::lookInput)
        .help("the look stick after the dead zone, accelerated")
        .field("moveX", &C::moveX)
        .help("the final move across, -1 to 1, what the player character walks by")
        .field("moveY", &C::moveY)
        .help("the final move ahead, -1 to 1, what the player character walks by")
        .field("lookX", &C::lookX)
        .help("the final look across (the stick and the pointer)")
        .field("lookY", &C::lookY)
        .help("the final look up and down (the stick and the pointer)")
        .field("xboxDpadLeftHold", &C::xboxDpadLeftHold)
        .help("the pad is held left")
        .field("xboxDpadRightHold", &C::xboxDpadRightHold)
        .help("the pad is held right")
        .field("xboxDpadUpHold", &C::xboxDpadUpHold)
        .help("the pad is held up")
        .field("xboxDpadDownHold", &C::xboxDpadDownHold)
        .help("the pad is held down")
        .field("xboxDpadLeftPress", &C::xboxDpadLeftPress)
        .help("the pad went left this frame")
        .field("xboxDpadRightPress", &C::xboxDpadRightPress)
        .help("the pad went right this frame")
        .field("xboxDpadUpPress", &C::xboxDpadUpPress)
        .help("the pad went up this frame")
        .field("xboxDpadDownPress", &C::xboxDpadDownPress)
        .help("the pad went down this frame")
        .field("xbdpLstate", &C::xbdpLstate)
        .help("latch for the pad's left edge")
        .field("xbdpRstate", &C::xbdpRstate)
        .help("latch for the pad's right edge")
        .field("xbdpUstate", &C::xbdpUstate)
        .help("latch for the pad's up edge")
        .field("xbdpDstate", &C::xbdpDstate)
        .help("latch for the pad's down edge")
        .field("isInputRetrieving", &C::isInputRetrieving)
        .help("the controls are read; off during the scripted run at enabling")
        .op("AccelerateInput", &C::AccelerateInput)
        .help("the look stick's value given, squared with its sign and scaled by the frame time")
        .op("DelayedInputRetriever", &C::DelayedInputRetriever)
        .help("routine: the scripted run forward at enabling, then the controls are read");
}

} // namespace game
