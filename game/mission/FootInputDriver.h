#pragma once
// On the on-foot player character, beside InputControl: reads its input state every frame
// and works the shooter rig with it, as a phone's controls would. Movement sets the body's
// horizontal velocity along the character's heading (walking or sprinting); look turns the
// character and pitches its camera; zoom narrows the camera; fire, reload and the weapon
// selection work the weapon rack. Jump lifts the character off what it stands on (gravity
// brings it down); crouch, while held, lowers its body and eyes and slows its walk.
//
// Movement yields to a headless walk (PlayerMotor) and to a frozen (kinematic) body, and
// only touches the body while there is movement to give or one to stop. When something else
// changes the velocity it gave (a placement, a stop) that wins until the player works the
// controls anew, so a player put somewhere by the game stays there.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/GameFwd.h"
#include "kits/KitsFwd.h"

namespace game {

class FootInputDriver : public engine::Component {
  public:
    float walkSpeed = 4.5f;         // metres a second
    float sprintSpeed = 7.5f;       // metres a second
    float lookDegreesPerUnit = 2.f; // of turn per unit of look input
    float maxPitch = 80.f;          // degrees up or down
    float zoomFieldOfView = 30.f;
    float fireInterval = 0.15f; // seconds of game time between shots while fire is held
    float jumpSpeed = 5.f;      // metres a second upward at the take-off: about 1.3 m high
    float crouchHeight = 1.1f;  // the body's height while crouched (metres)
    float crouchEyeHeight = 1.f;
    float crouchSpeedFactor = 0.5f; // of the walking speed

    engine::Ref<engine::GameObject> cameraObject;      // the first camera below when unset
    engine::Ref<kits::shooter::WeaponManager> weapons; // the first rack below when unset

    void start() override;
    void update() override;

    // The next (+1) or previous (-1) owned slot of the rack after the current one; the
    // current one when no other is owned.
    int nextOwnedSlot(int direction) const;
    bool isCrouching() const { return crouching_; }

    static void describe(engine::meta::TypeBuilder<FootInputDriver>& t);

  private:
    void move(const InputControl& in);
    void look(const InputControl& in);
    void zoom(const InputControl& in);
    void fire(const InputControl& in);
    void selectWeapon(InputControl& in);
    void jump(const InputControl& in);
    void crouch(const InputControl& in);
    bool standing() const;
    engine::render::Camera* camera() const;

    engine::Ref<InputControl> input_;
    float baseFieldOfView_ = 60.f;
    float pitch_ = 0.f;
    float nextShotTime_ = 0.f;
    bool moving_ = false;    // the body has a velocity given here
    bool overruled_ = false; // something else moved the body: wait for new input
    engine::Vec2 given_{0.f};
    engine::Vec2 lastInput_{0.f};
    bool crouching_ = false;
    float standHeight_ = 0.f; // the body's collider and the eyes as the scene stands them
    float standCentre_ = 0.f;
    float standEye_ = 0.f;
};

} // namespace game
