/*
 * Pointer hold is decided by a chain of early refusals, read afresh from the level singleton, the
 * world and the clock, so no state is kept between calls.
 */
#include "app/window/LookHold.h"

#include "engine/loop/Engine.h"
#include "game/level/LevelManager.h"
#include "kits/shooter/PlayerCharacter.h"

namespace app {

bool playHoldsPointer(engine::Engine& engine, bool weaponInHand) {
    if (!weaponInHand)
        return false;
    // A missing level manager or player refuses the hold, just as a paused level does.
    const game::LevelManager* level = game::LevelManager::Instance();
    if (!level || level->ispause || level->iscomplete)
        return false;
    if (const auto* p = engine.world().findFirst<kits::shooter::PlayerCharacter>(); !p || p->dead)
        return false;
    return engine.time().timeScale > 0.f;
}

} // namespace app
