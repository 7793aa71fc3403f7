/*
 * Copies the player's hit points into displayedHitPoints, at start and then on each update; while
 * there is no player, the last value stays.
 */
#include "kits/shooter/HealthDisplay.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/World.h"
#include "kits/shooter/PlayerCharacter.h"

namespace kits::shooter {

void HealthDisplay::describe(engine::meta::TypeBuilder<HealthDisplay>& t) {
    t.field("playerCharacter", &HealthDisplay::playerCharacter)
        .field("displayedHitPoints", &HealthDisplay::displayedHitPoints);
}

void HealthDisplay::start() {
    // The search runs only here, so a player that appears later has to be set by hand.
    if (!playerCharacter)
        playerCharacter = world().findFirst<PlayerCharacter>();
    follow();
}

void HealthDisplay::update() {
    follow();
}

void HealthDisplay::follow() {
    if (const PlayerCharacter* player = playerCharacter.get())
        displayedHitPoints = player->hitPoints;
}

} // namespace kits::shooter
