/*
 * Takes the player's damage and drives the crosshair image. A blow records its attacker, lowers
 * the hit points and, at zero, goes through die() to the kit's listeners. The crosshair image is
 * optional: each use looks it up again and does nothing when it is gone.
 */
#include "kits/shooter/PlayerCharacter.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "kits/shooter/ShooterEvents.h"

#include <algorithm>

namespace kits::shooter {

void PlayerCharacter::describe(engine::meta::TypeBuilder<PlayerCharacter>& t) {
    t.field("hitPoints", &PlayerCharacter::hitPoints)
        .field("maximumHitPoints", &PlayerCharacter::maximumHitPoints)
        .field("dead", &PlayerCharacter::dead)
        .field("restarting", &PlayerCharacter::restarting)
        .field("crosshairImage", &PlayerCharacter::crosshairImage)
        .field("crosshairSprite", &PlayerCharacter::crosshairSprite)
        .op("ApplyDamage", &PlayerCharacter::ApplyDamage)
        .op("UpdateCrosshair", &PlayerCharacter::UpdateCrosshair);
}

void PlayerCharacter::ApplyDamage(float amount, engine::Ref<engine::GameObject> attacker,
                                  bool melee) {
    // A negative amount is dropped here, so damage cannot be used to heal.
    if (dead || amount <= 0.f)
        return;
    // Recorded before die(), so a playerDied listener can already read who struck the last blow.
    lastAttacker = attacker;
    lastHitWasMelee = melee;
    hitPoints = std::max(0.f, hitPoints - amount);
    if (hitPoints <= 0.f)
        die();
}

void PlayerCharacter::UpdateCrosshair(bool enemyDetected) {
    engine::ui::Image* image = crosshairImage.get();
    if (!image)
        return;
    image->sprite = crosshairSprite;
    image->color =
        enemyDetected ? engine::Color{1.f, 0.f, 0.f, 1.f} : engine::Color{1.f, 1.f, 1.f, 1.f};
}

void PlayerCharacter::onEnable() {
    if (engine::ui::Image* image = crosshairImage.get())
        image->setEnabled(true);
}

void PlayerCharacter::onDisable() {
    if (engine::ui::Image* image = crosshairImage.get())
        image->setEnabled(false);
}

void PlayerCharacter::die() {
    // Set before the event, so damage dealt by a listener is ignored and cannot report a second
    // death.
    dead = true;
    ShooterEvents::current().playerDied(gameObject());
}

} // namespace kits::shooter
