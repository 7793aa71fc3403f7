/*
 * Damage only lowers a number here; update notices when it has run out and starts the destruction.
 * That step frees this object from its vehicle, makes it a loose rigid body and sets two timers
 * going, one for the kill report and one for the removal. helicopterDestroy is raised first and
 * shuts out both further damage and a second destruction. The muzzle flash is a separate pair of
 * calls with its own timer.
 */
#include "game/mission/HelicopterHealthScript.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "kits/minimap/Minimap.h"
#include "kits/vehicles/VehicleController.h"

namespace game {

namespace {

constexpr float flashTime = 0.5f;    // game time
constexpr float reportDelay = 3.f;   // game time from the destruction to the report
constexpr float wreckLifetime = 4.f; // game time from the destruction to the removal
constexpr float wreckMass = 500.f;

} // namespace

void HelicopterHealthScript::ApplyDamadge(float damadge) {
    if (helicopterDestroy)
        return;
    helicopterHealth -= damadge;
}

void HelicopterHealthScript::stratFlush() {
    engine::setActive(flush, true);
    invoke("WaitToDestroyFlush", flashTime);
}

void HelicopterHealthScript::WaitToDestroyFlush() {
    engine::setActive(flush, false);
}

void HelicopterHealthScript::update() {
    // Health may end below zero: 200 less hits of 150 and 80 leaves -30, which counts as used up
    // just as 0 does.
    if (helicopterHealth > 0.f || helicopterDestroy)
        return;
    destroyHelicopter();
}

void HelicopterHealthScript::destroyHelicopter() {
    helicopterDestroy = true;
    // Looked up before the detach below, while the parents are still there to search.
    if (auto* marker = gameObject().getComponentInParent<kits::minimap::MinimapMarker>())
        marker->remove();
    invoke("WaitToDestroy", reportDelay);
    engine::GameObject& self = gameObject();
    // The search begins at the parent, so a controller on this object itself is not considered.
    // With no parent or no controller above, nothing is detached.
    if (auto* vehicle =
            self.parent() ? self.parent()->getComponentInParent<kits::vehicles::VehicleController>()
                          : nullptr) {
        engine::GameObject& body = vehicle->gameObject();
        // Leaves the vehicle first, so the wreck and its timers are no longer below the object
        // destroyed next.
        self.detach();
        body.destroy();
    }
    startRoutine(removeWreck());
    auto* body = self.getComponent<engine::Rigidbody>();
    if (!body)
        body = self.addComponent<engine::Rigidbody>();
    body->mass = wreckMass;
    engine::setActive(Explosion, true);
}

// After the report, which is invoked on this component.
engine::Routine HelicopterHealthScript::removeWreck() {
    co_await engine::seconds(wreckLifetime);
    gameObject().destroy();
}

void HelicopterHealthScript::WaitToDestroy() {
    if (LevelManager* controller = LevelManager::Instance()) {
        --controller->Objectives;
        controller->OnLevelCheck(false);
    }
    // Lowered even when there is no LevelManager; LevelsScript compares this counter with zero to
    // end a wave.
    --GameManager::Instance().CarObjectives;
}

void HelicopterHealthScript::describe(engine::meta::TypeBuilder<HelicopterHealthScript>& t) {
    using H = HelicopterHealthScript;
    t.field("helicopterHealth", &H::helicopterHealth)
        .help("hit points left")
        .field("helicopterDestroy", &H::helicopterDestroy)
        .help("the destruction has started; no more damage is taken")
        .field("Explosion", &H::Explosion)
        .help("the explosion shown on destruction")
        .field("flush", &H::flush)
        .help("the muzzle flash")
        .op("ApplyDamadge", &H::ApplyDamadge)
        .help("takes the damage given; at zero the helicopter is destroyed")
        .op("stratFlush", &H::stratFlush)
        .help("shows the muzzle flash for a moment")
        .op("WaitToDestroy", &H::WaitToDestroy)
        .help("reports the kill to the level and the wave counter")
        .op("WaitToDestroyFlush", &H::WaitToDestroyFlush)
        .help("hides the muzzle flash");
}

} // namespace game
