#include "game/mission/CoinPicker.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/sched/Scheduler.h"
#include "game/level/LevelManager.h"
#include "game/presentation/SoundManager.h"

namespace game {

// The removal is the scheduler's, not a routine of the coin: a pick-up switches the coin off,
// which would end a routine, and the coin must still go.
void CoinPicker::onEnable() {
    if (engine::Scheduler* s = world().scheduler())
        s->destroyAfter(gameObject(), autoVanishTime);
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
    t.field("once", &CoinPicker::once)
        .help("already collected: a second touch counts nothing")
        .field("autoVanishTime", &CoinPicker::autoVanishTime)
        .help("seconds of game time from its enabling until the coin is removed, picked up or not");
}

} // namespace game
