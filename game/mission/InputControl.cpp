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

constexpr float kAccelerationGain = 0.125f;
constexpr float kAccelerationSlope = 8.f;
constexpr float kReferenceFps = 60.f;

kits::touch::TouchInput& controls() {
    return kits::touch::TouchInput::current();
}

// -1, 0 or +1 from two opposite buttons; both held cancel out.
float buttonAxis(bool negative, bool positive) {
    if (negative == positive)
        return 0.f;
    return positive ? 1.f : -1.f;
}

struct DpadDirection {
    bool& hold;
    bool& press;
    bool& latch;
};

// One side of the pad pushed: held, and pressed only on the frame its latch first sets.
void pushDpad(DpadDirection pushed, DpadDirection other) {
    other.hold = false;
    pushed.hold = true;
    other.latch = false;
    pushed.press = !pushed.latch;
    pushed.latch = true;
}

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

float InputControl::AccelerateInput(float input) const {
    const float frameTime = engine::runTime().smoothDeltaTime;
    return input * kAccelerationGain * (std::fabs(input) * kAccelerationSlope) * frameTime *
           kReferenceFps;
}

engine::Vec2 InputControl::applyDeadzone(engine::Vec2 v) const {
    const float length = glm::length(v);
    if (length < deadzone || length <= 0.f)
        return {0.f, 0.f};
    return v / length * ((length - deadzone) / (1.f - deadzone));
}

bool* InputControl::selectWeaponPress(int slot) {
    std::array<bool*, 10> flags{&selectWeap0Press, &selectWeap1Press, &selectWeap2Press,
                                &selectWeap3Press, &selectWeap4Press, &selectWeap5Press,
                                &selectWeap6Press, &selectWeap7Press, &selectWeap8Press,
                                &selectWeap9Press};
    return slot >= 0 && slot < 10 ? flags[static_cast<std::size_t>(slot)] : nullptr;
}

void InputControl::start() {
    PlayerCharacterComponent = gameObject().getComponent<kits::shooter::PlayerCharacter>();
}

void InputControl::onEnable() {
    sprintHold = true;
    moveY = 1.f;
    startRoutine(DelayedInputRetriever());
}

void InputControl::onDisable() {
    isInputRetrieving = false;
}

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
    if (!character || character->restarting) {
        fireHold = false;
        return;
    }
    readMovement();
    readLook();
    const kits::touch::TouchInput& in = controls();
    fireHold = in.axisRaw("Xbox R Trigger") > kTriggerThreshold || in.button("Fire");
    zoomHold = in.axisRaw("Xbox L Trigger") > kTriggerThreshold || in.button("Zoom");
    readDpad();
    readButtons();
}

void InputControl::readMovement() {
    const kits::touch::TouchInput& in = controls();
    leftHold = in.button("Left");
    rightHold = in.button("Right");
    forwardHold = in.button("Forward");
    backHold = in.button("Back");
    moveXButton = buttonAxis(leftHold, rightHold);
    moveYButton = buttonAxis(backHold, forwardHold);
    moveInput = applyDeadzone({in.axis("Joystick Move X"), in.axis("Joystick Move Y")});
    moveX = std::clamp(moveXButton + moveInput.x, -1.f, 1.f);
    moveY = std::clamp(moveYButton + moveInput.y, -1.f, 1.f);
}

void InputControl::readLook() {
    const kits::touch::TouchInput& in = controls();
    lookInput = applyDeadzone(
        {AccelerateInput(in.axis("Joystick Look X")), AccelerateInput(in.axis("Joystick Look Y"))});
    lookX = in.axisRaw("Mouse X") + lookInput.x;
    lookY = in.axisRaw("Mouse Y") + lookInput.y;
}

void InputControl::readDpad() {
    const kits::touch::TouchInput& in = controls();
    readDpadAxis(in.axis("Xbox Dpad X"), {xboxDpadLeftHold, xboxDpadLeftPress, xbdpLstate},
                 {xboxDpadRightHold, xboxDpadRightPress, xbdpRstate});
    readDpadAxis(in.axis("Xbox Dpad Y"), {xboxDpadDownHold, xboxDpadDownPress, xbdpDstate},
                 {xboxDpadUpHold, xboxDpadUpPress, xbdpUstate});
}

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
    t.updatePhase(engine::UpdatePhase::Input)
        .field("PlayerCharacterComponent", &C::PlayerCharacterComponent)
        .field("fireHold", &C::fireHold)
        .field("firePress", &C::firePress)
        .field("reloadPress", &C::reloadPress)
        .field("fireModePress", &C::fireModePress)
        .field("jumpHold", &C::jumpHold)
        .field("jumpPress", &C::jumpPress)
        .field("crouchHold", &C::crouchHold)
        .field("proneHold", &C::proneHold)
        .field("sprintHold", &C::sprintHold)
        .field("zoomHold", &C::zoomHold)
        .field("zoomPress", &C::zoomPress)
        .field("leanLeftHold", &C::leanLeftHold)
        .field("leanRightHold", &C::leanRightHold)
        .field("useHold", &C::useHold)
        .field("usePress", &C::usePress)
        .field("usePressUp", &C::usePressUp)
        .field("toggleCameraHold", &C::toggleCameraHold)
        .field("toggleCameraDown", &C::toggleCameraDown)
        .field("grenadeHold", &C::grenadeHold)
        .field("deadzonePress", &C::deadzonePress)
        .field("meleePress", &C::meleePress)
        .field("flashlightPress", &C::flashlightPress)
        .field("holsterPress", &C::holsterPress)
        .field("dropPress", &C::dropPress)
        .field("bulletTimePress", &C::bulletTimePress)
        .field("moveHold", &C::moveHold)
        .field("movePress", &C::movePress)
        .field("throwHold", &C::throwHold)
        .field("helpPress", &C::helpPress)
        .field("menuPress", &C::menuPress)
        .field("pausePress", &C::pausePress)
        .field("selectNextPress", &C::selectNextPress)
        .field("selectPrevPress", &C::selectPrevPress)
        .field("selectGrenPress", &C::selectGrenPress)
        .field("selectWeap1Press", &C::selectWeap1Press)
        .field("selectWeap2Press", &C::selectWeap2Press)
        .field("selectWeap3Press", &C::selectWeap3Press)
        .field("selectWeap4Press", &C::selectWeap4Press)
        .field("selectWeap5Press", &C::selectWeap5Press)
        .field("selectWeap6Press", &C::selectWeap6Press)
        .field("selectWeap7Press", &C::selectWeap7Press)
        .field("selectWeap8Press", &C::selectWeap8Press)
        .field("selectWeap9Press", &C::selectWeap9Press)
        .field("selectWeap0Press", &C::selectWeap0Press)
        .field("mouseWheel", &C::mouseWheel)
        .field("leftHold", &C::leftHold)
        .field("rightHold", &C::rightHold)
        .field("forwardHold", &C::forwardHold)
        .field("backHold", &C::backHold)
        .field("moveXButton", &C::moveXButton)
        .field("moveYButton", &C::moveYButton)
        .field("deadzone", &C::deadzone)
        .field("moveInput", &C::moveInput)
        .field("lookInput", &C::lookInput)
        .field("moveX", &C::moveX)
        .field("moveY", &C::moveY)
        .field("lookX", &C::lookX)
        .field("lookY", &C::lookY)
        .field("xboxDpadLeftHold", &C::xboxDpadLeftHold)
        .field("xboxDpadRightHold", &C::xboxDpadRightHold)
        .field("xboxDpadUpHold", &C::xboxDpadUpHold)
        .field("xboxDpadDownHold", &C::xboxDpadDownHold)
        .field("xboxDpadLeftPress", &C::xboxDpadLeftPress)
        .field("xboxDpadRightPress", &C::xboxDpadRightPress)
        .field("xboxDpadUpPress", &C::xboxDpadUpPress)
        .field("xboxDpadDownPress", &C::xboxDpadDownPress)
        .field("xbdpLstate", &C::xbdpLstate)
        .field("xbdpRstate", &C::xbdpRstate)
        .field("xbdpUstate", &C::xbdpUstate)
        .field("xbdpDstate", &C::xbdpDstate)
        .field("isInputRetrieving", &C::isInputRetrieving)
        .op("AccelerateInput", &C::AccelerateInput)
        .op("DelayedInputRetriever", &C::DelayedInputRetriever);
}

} // namespace game
