/*
 * Drives two HUD elements from the shooter kit each frame. SetPlayerHealth looks up the health
 * display once in start() and then sets the bar to the displayed hit points over the maximum of
 * the level's player. ChangeCrossHair casts a ray from the centre of the view and passes the
 * result to the player character, which updates its crosshair. The two share no state, and both
 * carry on when a reference is empty.
 */
#include "game/mission/SetPlayerHealth.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Queries.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/level/LevelManager.h"
#include "kits/shooter/HealthDisplay.h"
#include "kits/shooter/PlayerCharacter.h"

namespace game {

namespace {

// The player character on the level controller's PlayerMain, or null.
const kits::shooter::PlayerCharacter* levelPlayer() {
    const LevelManager* level = LevelManager::Instance();
    return level && level->PlayerMain
               ? level->PlayerMain->getComponent<kits::shooter::PlayerCharacter>()
               : nullptr;
}

} // namespace

void SetPlayerHealth::start() {
    ht = world().findFirst<kits::shooter::HealthDisplay>(false);
    // Full until update() has a display and a player to follow.
    if (engine::ui::Image* bar = healthbar.get())
        bar->setFillAmount(1.f);
}

void SetPlayerHealth::update() {
    engine::ui::Image* bar = healthbar.get();
    const kits::shooter::HealthDisplay* display = ht.get();
    const kits::shooter::PlayerCharacter* player = levelPlayer();
    // The check on the maximum also keeps the division below from dividing by zero.
    if (!bar || !display || !player || player->maximumHitPoints <= 0.f)
        return; // a bar with nothing to follow keeps what it shows
    // The displayed value sets the fill and the character gives only the scale: 75 shown out of
    // 100 fills 0.75.
    bar->setFillAmount(display->displayedHitPoints / player->maximumHitPoints);
}

void SetPlayerHealth::describe(engine::meta::TypeBuilder<SetPlayerHealth>& t) {
    t.field("healthbar", &SetPlayerHealth::healthbar)
        .help("the HUD health bar, filled by the player's hit points; may be empty")
        .field("ht", &SetPlayerHealth::ht)
        .help("the on-foot health display it follows");
}

void ChangeCrossHair::update() {
    const engine::render::Camera* camera =
        myCamera ? myCamera->getComponent<engine::render::Camera>() : nullptr;
    // The screen centre in whole pixels, at depth 0, is the camera's own position.
    const engine::Vec3 centre{static_cast<float>(engine::render::Screen::width() / 2),
                              static_cast<float>(engine::render::Screen::height() / 2), 0.f};
    // Without a camera the ray starts at this object; in both cases it runs along this object's
    // own forward.
    const engine::Vec3 origin =
        camera ? camera->screenToWorldPoint(centre) : transform().position();
    // Cleared first, so a look that hits nothing cannot be read with the last frame's collider.
    raycastHit = {};
    engine::physics::raycast(origin, transform().forward(), raycastHit, DetectorLength);
    const engine::Collider* hit = raycastHit.collider.get();
    isEnemyDetected = hit && hit->gameObject().layer() == kEnemyLayer;
    // Told every frame, false included, so the crosshair can also change back once the enemy is no
    // longer under it.
    if (kits::shooter::PlayerCharacter* player = playerCharacter.get())
        player->UpdateCrosshair(isEnemyDetected);
}

void ChangeCrossHair::describe(engine::meta::TypeBuilder<ChangeCrossHair>& t) {
    t.field("playerCharacter", &ChangeCrossHair::playerCharacter)
        .help("the on-foot player whose crosshair turns red over an enemy")
        .field("DetectorLength", &ChangeCrossHair::DetectorLength)
        .help("how far the crosshair looks for an enemy, metres")
        .field("isEnemyDetected", &ChangeCrossHair::isEnemyDetected)
        .help("an enemy is under the crosshair")
        .field("raycastHit", &ChangeCrossHair::raycastHit)
        .help("what the last look hit")
        .field("myCamera", &ChangeCrossHair::myCamera)
        .help("the object carrying the player's camera, looked along");
}

} // namespace game
