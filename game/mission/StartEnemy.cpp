/*
 * Wakes a group of enemies when the player comes near. onEnable() takes the bike and the on-foot
 * player from the level controller, update() measures the distance to whichever of them is in use,
 * and StartHunt() sets the enemies below this object hunting. It happens once: starthunt latches
 * and the component disables itself.
 */
#include "game/mission/StartEnemy.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/level/LevelManager.h"
#include "kits/shooter/EnemyAI.h"

#include <glm/geometric.hpp>

namespace game {

namespace {
constexpr float huntDistance = 50.f;
}

void StartEnemy::onEnable() {
    if (const LevelManager* controller = LevelManager::Instance()) {
        PlayerBike = controller->CurrentBike;
        Player = controller->PlayerMain;
    }
}

void StartEnemy::update() {
    if (starthunt)
        return;
    // Chosen anew each frame, so getting on or off the bike moves the measuring point.
    const engine::Ref<engine::GameObject> target =
        PlayerBike && PlayerBike->activeSelf() ? PlayerBike : Player;
    if (CalculateDistance(target)) {
        StartHunt();
        starthunt = true;
    }
}

// False for an empty reference, and strict: at exactly 50 units the hunt does not start.
bool StartEnemy::CalculateDistance(engine::Ref<engine::GameObject> disFrom) const {
    const engine::GameObject* from = disFrom.get();
    return from &&
           glm::length(from->transform().position() - transform().position()) < huntDistance;
}

void StartEnemy::StartHunt() {
    // Only the enemies active at this moment join in.
    for (kits::shooter::EnemyAI* ai :
         gameObject().getComponentsInChildren<kits::shooter::EnemyAI>()) {
        if (!ai->enabled())
            continue;
        ai->huntPlayer = true;
        ai->AttackInBetween();
    }
    // Stops the distance checks; starthunt stays set, so enabling the component again does not
    // repeat the hunt from update().
    setEnabled(false);
}

void StartEnemy::describe(engine::meta::TypeBuilder<StartEnemy>& t) {
    t.field("Player", &StartEnemy::Player)
        .help("the on-foot player")
        .field("PlayerBike", &StartEnemy::PlayerBike)
        .help("the level's bike")
        .field("starthunt", &StartEnemy::starthunt)
        .help("the group has started hunting")
        .op("StartHunt", &StartEnemy::StartHunt)
        .help("every active enemy of the group starts hunting and attacking");
}

} // namespace game
