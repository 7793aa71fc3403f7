#pragma once
// On the on-foot player character, beside InputControl: reads its input state every frame
// and works the shooter rig with it, as a phone's controls would. Movement sets the body's
// horizontal velocity along the character's heading (walking or sprinting); look turns the
// character and pitches its camera; zoom narrows the camera; fire, reload and the weapon
// selection work the weapon rack.
//
// Movement yields to a headless walk (PlayerMotor) and to a frozen (kinematic) body, and
// only touches the body while there is movement to give or one to stop. When something else
// changes the velocity it gave (a placement, a stop) that wins until the player works the
// controls anew, so a player put somewhere by the game stays there.

#include "engine/core/Math.h"
#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace kits::shooter {
class WeaponManager;
}
namespace engine::render {
class Camera;
}

namespace game {

class InputControl;

class FootInputDriver : public engine::Component {
  public:
    float walkSpeed = 4.5f;         // metres a second
    float sprintSpeed = 7.5f;       // metres a second
    float lookDegreesPerUnit = 2.f; // of turn per unit of look input
    float maxPitch = 80.f;          // degrees up or down
    float zoomFieldOfView = 30.f;
    float fireInterval = 0.15f; // seconds of game time between shots while fire is held

    engine::Ref<engine::GameObject> cameraObject;      // the first camera below when unset
    engine::Ref<kits::shooter::WeaponManager> weapons; // the first rack below when unset

    void start() override;
    void update() override;

    // The next (+1) or previous (-1) owned slot of the rack after the current one; the
    // current one when no other is owned.
    int nextOwnedSlot(int direction) const;

    static void describe(engine::meta::TypeBuilder<FootInputDriver>& t);

  private:
    void move(const InputControl& in);
    void look(const InputControl& in);
    void zoom(const InputControl& in);
    void fire(const InputControl& in);
    void selectWeapon(InputControl& in);
    engine::render::Camera* camera() const;

    engine::Ref<InputControl> input_;
    float baseFieldOfView_ = 60.f;
    float pitch_ = 0.f;
    float nextShotTime_ = 0.f;
    bool moving_ = false;    // the body has a velocity given here
    bool overruled_ = false; // something else moved the body: wait for new input
    engine::Vec2 given_{0.f};
    engine::Vec2 lastInput_{0.f};
};

} // namespace game
