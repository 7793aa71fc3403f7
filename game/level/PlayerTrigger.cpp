#include "game/level/PlayerTrigger.h"

#include "engine/loop/Run.h"
#include "engine/loop/Singletons.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/level/LevelManager.h"

namespace game {

namespace {

struct PlayerTriggerStatics {
    engine::Ref<PlayerTrigger> current;
};

engine::Ref<PlayerTrigger>& recorded() {
    return engine::runSingletons().get<PlayerTriggerStatics>().current;
}

// The on-foot player and the car carry "Player"; the bike carries "Bike".
bool isPlayerCollider(const engine::Collider& collider) {
    const std::string& tag = collider.gameObject().tag();
    return tag == "Player" || tag == "Bike";
}

engine::Ref<PlayerTrigger> currentRef() {
    return recorded();
}

} // namespace

PlayerTrigger* PlayerTrigger::currentTrigger() {
    return recorded().get();
}

void PlayerTrigger::setCurrentTrigger(PlayerTrigger* zone) {
    recorded() = zone;
}

void PlayerTrigger::onTriggerEnter(engine::Collider& other) {
    LevelManager* controller = LevelManager::Instance();
    if (!controller || controller->playerType == playerType || !isPlayerCollider(other))
        return;
    if (PlayerTrigger* previous = currentTrigger(); previous && previous != this)
        previous->gameObject().setActive(true);
    setCurrentTrigger(this);
    controller->ButtonsManager(playerType, true);
}

// Only a walk (or drive) out of the zone counts. An avatar switched off by a mode change is
// still standing in the zone as far as the zone is concerned: the switch itself hides the zone
// and brings it back.
void PlayerTrigger::onTriggerExit(engine::Collider& other) {
    if (!isPlayerCollider(other))
        return;
    if (!other.enabled() || !other.gameObject().activeInHierarchy())
        return;
    if (LevelManager* controller = LevelManager::Instance())
        controller->ButtonsManager(playerType, false);
    setCurrentTrigger(nullptr);
}

void PlayerTrigger::describe(engine::meta::TypeBuilder<PlayerTrigger>& t) {
    t.field("playerType", &PlayerTrigger::playerType)
        .help("the mode this zone offers (Car or Bike) to a player who walks or rides into it")
        .staticProperty("currentTrigger", &currentRef)
        .help("the zone the player stands in, shared by all zones, or null");
}

} // namespace game
