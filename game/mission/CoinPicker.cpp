/*
 * Removes a dropped coin by whichever comes first, the player's touch or the timer started on
 * enabling, and reports a touch to the level controller and the sound manager.
 */
#include "game/mission/CoinPicker.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/level/LevelManager.h"
#include "game/presentation/SoundManager.h"

namespace game {

void CoinPicker::onEnable() {
    startRoutine(vanish(autoVanishTime));
}

engine::Routine CoinPicker::vanish(float after) {
    co_await engine::seconds(after);
    gameObject().destroy();
}

void CoinPicker::onTriggerEnter(engine::Collider& other) {
    if (once || !other.gameObject().compareTag("Player"))
        return;
    // Set before anything is reported, so a player with several colliders still counts one coin.
    once = true;
    if (LevelManager* controller = LevelManager::Instance())
        controller->UpdateCoins();
    if (const engine::Ref<SoundManager> sound = SoundManager::Instance())
        sound->playCoinsIncrementSoundLevelComplete();
    gameObject().setActive(false);
}

void CoinPicker::describe(engine::meta::TypeBuilder<CoinPicker>& t) {
    t.field("once", &CoinPicker::once).field("autoVanishTime", &CoinPicker::autoVanishTime);
}

} // namespace game
