/*
 * Takes the player's damage, reports the death through ShooterEvents and drives the crosshair
 * image. ApplyDamage records who struck and how before it lowers the hit points, so a listener to
 * the death event can already read both. The image is switched on and off with this component,
 * while its sprite and tint are set in UpdateCrosshair.
 */
#include "kits/shooter/PlayerCharacter.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "kits/shooter/ShooterEvents.h"

#include <algorithm>

namespace kits::shooter {

void PlayerCharacter::describe(engine::meta::TypeBuilder<PlayerCharacter>& t) {
    t.field("hitPoints", &PlayerCharacter::hitPoints)
        .help("hit points left; at 0 the player dies and the level hears it once")
        .field("maximumHitPoints", &PlayerCharacter::maximumHitPoints)
        .help("hit points at full health")
        .field("dead", &PlayerCharacter::dead)
        .help("the player is dead")
        .field("restarting", &PlayerCharacter::restarting)
        .help("the player's restart is in progress; input is ignored meanwhile")
        .field("crosshairImage", &PlayerCharacter::crosshairImage)
        .help("the crosshair image, shown while the player is up on foot")
        .field("crosshairSprite", &PlayerCharacter::crosshairSprite)
        .help("the crosshair's sprite: red over an enemy, white otherwise")
        .op("ApplyDamage", &PlayerCharacter::ApplyDamage)
        .help("takes the hit points given, from the attacker given (true: a melee blow)")
        .op("UpdateCrosshair", &PlayerCharacter::UpdateCrosshair)
        .help("turns the crosshair red (true, an enemy under it) or white");
}

void PlayerCharacter::ApplyDamage(float amount, engine::Ref<engine::GameObject> attacker,
                                  bool melee) {
    // Hits after death are dropped before the record below is touched, so lastAttacker still names
    // whoever dealt the fatal one. A negative amount cannot heal.
    if (dead || amount <= 0.f)
        return;
    lastAttacker = attacker;
    lastHitWasMelee = melee;
    // With 20 left, a hit of 35 stops at 0 instead of -15.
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
    // Set before the event goes out, so damage dealt by a listener is turned away in ApplyDamage
    // and the death is not reported twice.
    dead = true;
    ShooterEvents::current().playerDied(gameObject());
}

} // namespace kits::shooter
