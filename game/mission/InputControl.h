#pragma once
// On the on-foot player character: turns the touch controls' named inputs into the input
// state the shooter rig reads every frame (FootInputDriver moves, turns, aims and fires from
// it). The control names are the contract between the level scene's controls and the game.
//
// When enabled it first plays a scripted run forward (sprint and forward for one second,
// then 0.15 s of forward alone), on real time so a paused game still finishes it; only then
// does it read the controls. Disabling stops the reading and keeps the last values.

#include "engine/core/Math.h"
#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sched/Routine.h"
#include "kits/KitsFwd.h"

namespace game {

class InputControl : public engine::Component {
  public:
    static constexpr float kScriptedSprintSeconds = 1.f;
    static constexpr float kScriptedReleaseSeconds = 0.15f;
    static constexpr float kTriggerThreshold = 0.1f;

    engine::Ref<kits::shooter::PlayerCharacter> PlayerCharacterComponent;
    bool fireHold = false, firePress = false;
    bool reloadPress = false, fireModePress = false;
    bool jumpHold = false, jumpPress = false;
    bool crouchHold = false, proneHold = false, sprintHold = false;
    bool zoomHold = false, zoomPress = false;
    bool leanLeftHold = false, leanRightHold = false;
    bool useHold = false, usePress = false, usePressUp = false;
    bool toggleCameraHold = false, toggleCameraDown = false;
    bool grenadeHold = false;
    bool deadzonePress = false, meleePress = false, flashlightPress = false, holsterPress = false,
         dropPress = false, bulletTimePress = false;
    bool moveHold = false, movePress = false, throwHold = false;
    bool helpPress = false, menuPress = false, pausePress = false;
    bool selectNextPress = false, selectPrevPress = false, selectGrenPress = false;
    bool selectWeap1Press = false, selectWeap2Press = false, selectWeap3Press = false,
         selectWeap4Press = false, selectWeap5Press = false, selectWeap6Press = false,
         selectWeap7Press = false, selectWeap8Press = false, selectWeap9Press = false,
         selectWeap0Press = false;
    float mouseWheel = 0.f;
    bool leftHold = false, rightHold = false, forwardHold = false, backHold = false;
    float moveXButton = 0.f, moveYButton = 0.f;
    float deadzone = 0.2f;
    engine::Vec2 moveInput{0.f}, lookInput{0.f};
    float moveX = 0.f, moveY = 0.f;
    float lookX = 0.f, lookY = 0.f;
    bool xboxDpadLeftHold = false, xboxDpadRightHold = false, xboxDpadUpHold = false,
         xboxDpadDownHold = false;
    bool xboxDpadLeftPress = false, xboxDpadRightPress = false, xboxDpadUpPress = false,
         xboxDpadDownPress = false;
    bool xbdpLstate = false, xbdpRstate = false, xbdpUstate = false, xbdpDstate = false;
    bool isInputRetrieving = false;

    // v·|v| scaled by the smoothed frame time relative to 1/60 s.
    float AccelerateInput(float input) const;
    engine::Routine DelayedInputRetriever();
    // The radial dead zone of both sticks.
    engine::Vec2 applyDeadzone(engine::Vec2 v) const;
    // The selectWeapNPress flag of slot n (0..9); null outside.
    bool* selectWeaponPress(int slot);

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void describe(engine::meta::TypeBuilder<InputControl>& t);

  private:
    void readMovement();
    void readLook();
    void readDpad();
    void readButtons();
};

} // namespace game
