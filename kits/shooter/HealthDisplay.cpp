/*
 * Copies the player's hit points into a field by polling, at start and on each update, so the
 * player needs no knowledge of the display.
 */
#include "kits/shooter/HealthDisplay.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/World.h"
#include "kits/shooter/PlayerCharacter.h"

namespace kits::shooter {

void HealthDisplay::describe(engine::meta::TypeBuilder<HealthDisplay>& t) {
    t.field("playerCharacter", &HealthDisplay::playerCharacter)
        .help("the player followed; the first in the scene when unset")
        .field("displayedHitPoints", &HealthDisplay::displayedHitPoints)
        .help("the hit points shown");
}

void HealthDisplay::start() {
    if (!playerCharacter)
        playerCharacter = world().findFirst<PlayerCharacter>();
    follow();
}

void HealthDisplay::update() {
    follow();
}

void HealthDisplay::follow() {
    // When the reference is empty, the last value copied stays on display.
    if (const PlayerCharacter* player = playerCharacter.get())
        displayedHitPoints = player->hitPoints;
}

} // namespace kits::shooter
