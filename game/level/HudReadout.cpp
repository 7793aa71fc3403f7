/*
 * Copies the state of the level and the gun in hand into the heads-up display on each update. Each
 * part finds the level controller afresh, decides whether its panel applies, switches the panel,
 * and writes its texts just when it is shown. Nothing is cached between updates, so a change of
 * level or weapon appears at the next one. Missing controllers, levels, panels and texts are
 * tolerated.
 */
#include "game/level/HudReadout.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/level/LevelData.h"
#include "game/level/LevelManager.h"
#include "kits/shooter/Weapon.h"
#include "kits/shooter/WeaponManager.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

const engine::Color kNormal{1.f, 1.f, 1.f, 1.f};
const engine::Color kWarning{1.f, 0.2f, 0.15f, 1.f};

void show(const engine::Ref<engine::GameObject>& o, bool visible) {
    // Compares the object's own flag, not its state in the hierarchy: under an inactive parent the
    // latter would stay false and setActive would be called at every update.
    if (engine::GameObject* p = o.get(); p && p->activeSelf() != visible)
        p->setActive(visible);
}

void write(const engine::Ref<engine::ui::Text>& t, const std::string& text) {
    if (engine::ui::Text* p = t.get())
        p->text = text;
}

} // namespace

std::string HudReadout::clockText(float seconds) {
    // Rounding up keeps 0:01 on show until the time has fully run out; times below zero read 0:00.
    const int whole = std::max(0, static_cast<int>(std::ceil(seconds)));
    const int s = whole % 60;
    // 64.2 seconds round up to 65 and read "1:05", the zero being added for seconds below ten.
    // Minutes do not roll into hours, so 3600 reads "60:00".
    return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void HudReadout::update() {
    showWeapon();
    showTime();
    showProgress();
    showKills();
}

void HudReadout::showKills() {
    const LevelManager* controller = LevelManager::Instance();
    const LevelData* level = controller ? controller->currentLevel.get() : nullptr;
    // Unlike the other panels, this one stays shown when there is no controller or no current
    // level.
    show(killPanel, !level || level->isUnlimitedKills || level->kills > 0);
}

void HudReadout::showWeapon() {
    const LevelManager* controller = LevelManager::Instance();
    // Each step of this chain may come up empty, and a null passes down to `gun`, which hides the
    // panel.
    const engine::GameObject* rack = controller ? controller->shooterWeapons.get() : nullptr;
    const auto* weapons = rack ? rack->getComponent<kits::shooter::WeaponManager>() : nullptr;
    const kits::shooter::Weapon* gun = weapons ? weapons->current() : nullptr;
    const bool onFoot = controller && controller->isShooter && gun;
    show(ammoPanel, onFoot);
    if (!onFoot)
        return;
    // A gun without a display name falls back to the name of its object.
    write(weaponText, gun->displayName.empty() ? gun->gameObject().name() : gun->displayName);
    // A negative reserve is shown as 0.
    write(ammoText, std::to_string(gun->ammoInMagazine) + " / " +
                        std::to_string(std::max(0, gun->spareAmmo)));
}

void HudReadout::showTime() {
    const LevelManager* controller = LevelManager::Instance();
    const LevelData* level = controller ? controller->currentLevel.get() : nullptr;
    // A level without a limit (LevelTime 0) is never lost by time: nothing to count.
    const bool timed = level && controller->isTimerEnabled && level->LevelTime > 0.f;
    show(timePanel, timed);
    if (!timed)
        return;
    // The limit tested above is the level's own LevelTime; the time shown is the controller's
    // field of the same name.
    write(timeText, clockText(controller->LevelTime));
    // The colour is set both ways each time, so it returns to normal if the time left rises above
    // the warning again.
    if (engine::ui::Text* t = timeText.get())
        t->color = controller->LevelTime <= warningTime ? kWarning : kNormal;
}

void HudReadout::showProgress() {
    const LevelManager* controller = LevelManager::Instance();
    const LevelData* level = controller ? controller->currentLevel.get() : nullptr;
    // The target must be positive and the unit named, as both go into the line.
    const bool counted = level && level->Objective > 0 && !level->objectiveUnit.empty();
    show(progressPanel, counted);
    if (!counted)
        return;
    // Endless levels count on past their target, so the done part may pass the total.
    const int done = std::max(0, level->Objective - controller->Objectives);
    // The controller holds what is left: a target of 5 with 3 left reads "2 / 5", and with -2 left
    // "7 / 5". More left than the target reads as 0 done.
    const std::string line = std::to_string(done) + " / " + std::to_string(level->Objective) + " " +
                             level->objectiveUnit;
    for (const auto& t : progressTexts)
        write(t, line);
}

void HudReadout::describe(engine::meta::TypeBuilder<HudReadout>& t) {
    using H = HudReadout;
    t.field("ammoPanel", &H::ammoPanel)
        .help("the weapon and ammunition panel, shown only while on foot")
        .field("weaponText", &H::weaponText)
        .help("the name of the gun in hand")
        .field("ammoText", &H::ammoText)
        .help("cartridges in the magazine and in reserve (\"12 / 48\")")
        .field("timePanel", &H::timePanel)
        .help("the time-left panel, shown only when the level has a time limit")
        .field("timeText", &H::timeText)
        .help("the time left as minutes and seconds (\"1:05\")")
        .field("progressPanel", &H::progressPanel)
        .help("the objective progress panel, shown only when the level names a unit")
        .field("progressTexts", &H::progressTexts)
        .help("every text showing the progress line (\"1 / 2 robbers\"): the HUD's and the result "
              "panels'")
        .field("killPanel", &H::killPanel)
        .help("the kill counter's panel, hidden when the level has nothing to count")
        .field("warningTime", &H::warningTime)
        .help("seconds left from which the time shows red");
}

} // namespace game
