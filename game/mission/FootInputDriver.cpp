/*
 * Each frame this turns the state held by InputControl into motion, view and weapon actions for
 * the on-foot player. start finds the camera and weapon rack if they are unset and records the
 * standing body, eye height and field of view, which crouch and zoom later restore. update then
 * runs the steps in a fixed order, with movement first, and stops after movement while input is
 * not being retrieved. Movement remembers the velocity it last gave, so it can tell when something
 * else has changed it.
 */
#include "game/mission/FootInputDriver.h"

#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Queries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/mission/InputControl.h"
#include "kits/shooter/PlayerMotor.h"
#include "kits/shooter/Weapon.h"
#include "kits/shooter/WeaponManager.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace game {

namespace {
constexpr int kSelectableSlots = 10;        // "Select Weapon 0" .. "Select Weapon 9"
// Differences up to this size count as rounding, not as another hand on the body.
constexpr float kOverruleTolerance = 1e-3f; // metres a second
constexpr float kStillVertical = 0.05f;     // metres a second: not rising or falling
constexpr float kFooting = 0.05f;           // metres between the feet and what they stand on

float gameTime() {
    return static_cast<float>(engine::runTime().time);
}
} // namespace

void FootInputDriver::start() {
    input_ = gameObject().getComponent<InputControl>();
    if (!cameraObject)
        if (auto* c = gameObject().getComponentInChildren<engine::render::Camera>(true))
            cameraObject = c->gameObject();
    if (!weapons)
        weapons = gameObject().getComponentInChildren<kits::shooter::WeaponManager>(true);
    // camera() reads cameraObject, so this has to follow the lookup above.
    if (auto* c = camera())
        baseFieldOfView_ = c->fieldOfView();
    // Taken before any crouch has altered the box; crouch computes from these values and goes back
    // to them.
    if (const auto* box = gameObject().getComponent<engine::BoxCollider>()) {
        standHeight_ = box->size.y;
        standCentre_ = box->center.y;
    }
    if (cameraObject)
        standEye_ = cameraObject->transform().localPosition().y;
}

engine::render::Camera* FootInputDriver::camera() const {
    return cameraObject ? cameraObject->getComponent<engine::render::Camera>() : nullptr;
}

void FootInputDriver::update() {
    InputControl* in = input_.get();
    if (!in)
        return;
    // move uses the crouch state of the frame before, as crouch runs after it. jump comes after
    // crouch, so a crouch begun in this frame already blocks the jump.
    move(*in);
    if (!in->isInputRetrieving)
        return; // the scripted start runs forward and nothing else
    crouch(*in);
    jump(*in);
    look(*in);
    zoom(*in);
    fire(*in);
    selectWeapon(*in);
}

void FootInputDriver::move(const InputControl& in) {
    auto* body = gameObject().getComponent<engine::Rigidbody>();
    // Returning here leaves lastInput_ and given_ untouched. If forward is held through a freeze
    // and the body comes out of it at rest, the input looks unchanged and the velocity differs
    // from given_, so movement stays overruled until the controls change.
    if (!body || body->isKinematic)
        return;
    if (auto* motor = gameObject().getComponent<kits::shooter::PlayerMotor>();
        motor && motor->isWalking())
        return;
    const bool wanted = in.moveX != 0.f || in.moveY != 0.f;
    // Something else set the body's velocity since our last frame (a placement, a stop):
    // it wins until the player works the controls anew.
    const engine::Vec2 input{in.moveX, in.moveY};
    const bool changed = input != lastInput_;
    lastInput_ = input;
    // Only x and z are compared, so falling and jumping do not count as interference. If 4.5 m/s
    // was given and the body is now at 0, the gap of 4.5 exceeds 0.001 and the stop is respected.
    const engine::Vec2 now{body->velocity.x, body->velocity.z};
    if (changed)
        overruled_ = false;
    else if (moving_ && glm::length(now - given_) > kOverruleTolerance)
        overruled_ = true;
    if (overruled_ || (!wanted && !moving_)) {
        moving_ = false;
        return;
    }
    // When the input is released, moving_ is still true from the frame before, so the code gets
    // here once with a zero step and halts the body. The next frame returns above and leaves the
    // body alone.
    moving_ = wanted;
    engine::Vec3 forward = transform().forward();
    engine::Vec3 right = transform().right();
    forward.y = right.y = 0.f;
    engine::Vec3 step = forward * in.moveY + right * in.moveX;
    const float length = glm::length(step);
    // Full forward and right together have length 1.41 and are cut to 1, so diagonals are no
    // faster. Shorter input is kept: half forward walks at 2.25 m/s.
    if (length > 1.f)
        step /= length;
    // Crouching wins over sprinting: with both held the speed is 4.5 * 0.5 = 2.25 m/s.
    step *= crouching_ ? walkSpeed * crouchSpeedFactor : in.sprintHold ? sprintSpeed : walkSpeed;
    // The vertical speed is carried over, or each step would cancel gravity and jumps.
    body->velocity = {step.x, body->velocity.y, step.z};
    given_ = {step.x, step.z};
}

// On the ground or on something solid, and not on the way up or down.
bool FootInputDriver::standing() const {
    const auto* body = gameObject().getComponent<engine::Rigidbody>();
    if (!body || body->isKinematic || std::abs(body->velocity.y) > kStillVertical)
        return false;
    const auto* box = gameObject().getComponent<engine::BoxCollider>();
    // The box's underside is taken as the feet; without a box the object's own position is.
    // Crouching keeps the underside in place, so the result does not shift with it.
    const float feet = transform().position().y + (box ? box->center.y - box->size.y / 2.f : 0.f);
    // Feet below the ground height also pass, since the difference is then negative.
    if (const engine::physics::PhysicsWorld* physics = engine::physics::PhysicsWorld::of(world()))
        if (const auto ground = physics->groundHeight(); ground && feet - *ground < kFooting)
            return true;
    const engine::Vec3 at{transform().position().x, feet, transform().position().z};
    return engine::physics::linecast(at + engine::Vec3{0.f, kFooting, 0.f},
                                     at - engine::Vec3{0.f, kFooting, 0.f});
}

void FootInputDriver::jump(const InputControl& in) {
    // After take-off the upward speed exceeds kStillVertical, so standing() refuses a second jump
    // during the rise.
    if (!in.jumpPress || crouching_ || !standing())
        return;
    if (auto* body = gameObject().getComponent<engine::Rigidbody>())
        body->velocity.y = jumpSpeed;
}

void FootInputDriver::crouch(const InputControl& in) {
    // The body and eyes are changed only when the crouch state flips, not on every frame it is
    // held.
    if (in.crouchHold == crouching_)
        return;
    crouching_ = in.crouchHold;
    // The feet stay where they are: the body shrinks from the top.
    if (auto* box = gameObject().getComponent<engine::BoxCollider>()) {
        const float height = crouching_ ? crouchHeight : standHeight_;
        // Half the lost height comes off the centre. A box 1.8 high centred at 0.9 becomes 1.1
        // high centred at 0.9 - 0.35 = 0.55, and its underside stays at 0.
        box->center.y = standCentre_ - (standHeight_ - height) / 2.f;
        box->size.y = height;
    }
    if (cameraObject) {
        engine::Vec3 eye = cameraObject->transform().localPosition();
        eye.y = crouching_ ? crouchEyeHeight : standEye_;
        cameraObject->transform().setLocalPosition(eye);
    }
}

void FootInputDriver::look(const InputControl& in) {
    // Yaw turns the whole character, so the walking direction follows it; pitch below goes to the
    // camera alone and cannot tilt the body.
    if (in.lookX != 0.f)
        transform().rotate({0.f, in.lookX * lookDegreesPerUnit, 0.f});
    // The running pitch itself is clamped, so pushing on at the limit stores nothing up and the
    // view comes back at once when the input reverses.
    if (in.lookY == 0.f || !cameraObject)
        return;
    // Looking up is a positive look input and a negative pitch about the camera's right.
    pitch_ = std::clamp(pitch_ - in.lookY * lookDegreesPerUnit, -maxPitch, maxPitch);
    cameraObject->transform().setLocalEulerAngles({pitch_, 0.f, 0.f});
}

void FootInputDriver::zoom(const InputControl& in) {
    // Written every frame, so a field of view set elsewhere on this camera lasts only until the
    // next update.
    if (auto* c = camera())
        c->setFieldOfView(in.zoomHold ? zoomFieldOfView : baseFieldOfView_);
}

void FootInputDriver::fire(const InputControl& in) {
    kits::shooter::WeaponManager* rack = weapons.get();
    if (!rack)
        return;
    if (in.reloadPress)
        if (kits::shooter::Weapon* w = rack->current())
            w->Reload();
    const float now = gameTime();
    // A fresh press fires whatever the interval; only holding waits for it. A press at 10.00 s
    // fires, and if held the next shot comes on the first frame from 10.15 s.
    if (in.firePress || (in.fireHold && now >= nextShotTime_)) {
        rack->FireCurrent();
        nextShotTime_ = now + fireInterval;
    }
}

int FootInputDriver::nextOwnedSlot(int direction) const {
    const kits::shooter::WeaponManager* rack = weapons.get();
    if (!rack || rack->weaponOrder.empty())
        return -1;
    const int count = static_cast<int>(rack->weaponOrder.size());
    // Steps 1 to count - 1 visit every slot but the current one, which is the fallback after the
    // loop.
    for (int step = 1; step < count; ++step) {
        // The remainder of a negative number is negative in C++, hence the added count: from slot
        // 0 going back among 4, -1 becomes 3.
        const int slot = ((rack->currentWeapon + direction * step) % count + count) % count;
        if (const kits::shooter::Weapon* w = rack->weaponAt(slot); w && w->owned)
            return slot;
    }
    return rack->currentWeapon;
}

void FootInputDriver::selectWeapon(InputControl& in) {
    kits::shooter::WeaponManager* rack = weapons.get();
    if (!rack)
        return;
    int wanted = -1;
    // If several number keys are pressed in one frame, the highest slot wins.
    for (int slot = 0; slot < kSelectableSlots; ++slot)
        if (*in.selectWeaponPress(slot))
            wanted = slot;
    // Stepping replaces a number chosen above, and next goes ahead of previous when both are asked
    // for.
    if (in.selectNextPress || in.mouseWheel > 0.f)
        wanted = nextOwnedSlot(+1);
    else if (in.selectPrevPress || in.mouseWheel < 0.f)
        wanted = nextOwnedSlot(-1);
    // Selecting never gives a weapon: only an owned one can be taken in hand.
    const kits::shooter::Weapon* w = rack->weaponAt(wanted);
    // wanted is still -1 when nothing was chosen, so w is tested before use. Skipping the current
    // slot also covers nextOwnedSlot finding no other weapon.
    if (w && w->owned && wanted != rack->currentWeapon)
        rack->SelectWeapon(wanted);
}

void FootInputDriver::describe(engine::meta::TypeBuilder<FootInputDriver>& t) {
    using D = FootInputDriver;
    t.updatePhase(engine::UpdatePhase::Control)
        .field("walkSpeed", &D::walkSpeed)
        .help("walking speed, metres a second")
        .field("sprintSpeed", &D::sprintSpeed)
        .help("sprinting speed, metres a second")
        .field("lookDegreesPerUnit", &D::lookDegreesPerUnit)
        .help("degrees of turn per unit of look input")
        .field("maxPitch", &D::maxPitch)
        .help("how far the camera looks up or down, degrees")
        .field("zoomFieldOfView", &D::zoomFieldOfView)
        .help("the camera's field of view while zoom is held, degrees")
        .field("fireInterval", &D::fireInterval)
        .help("seconds of game time between shots while fire is held")
        .field("jumpSpeed", &D::jumpSpeed)
        .help("upward speed at take-off, metres a second (about 1.3 m high)")
        .field("crouchHeight", &D::crouchHeight)
        .help("the body's height while crouched, metres")
        .field("crouchEyeHeight", &D::crouchEyeHeight)
        .help("the eyes' height while crouched, metres")
        .field("crouchSpeedFactor", &D::crouchSpeedFactor)
        .help("the share of the walking speed while crouched")
        .property("crouching", &D::isCrouching)
        .help("the player is crouched")
        .field("cameraObject", &D::cameraObject)
        .help("the camera it turns and zooms; the first camera below when unset")
        .field("weapons", &D::weapons)
        .help("the weapon rack it fires and switches; the first rack below when unset")
        .op("nextOwnedSlot", &D::nextOwnedSlot)
        .help("the next (1) or previous (-1) owned weapon slot after the current one");
}

} // namespace game
