/*
 * Runs a civilian's death and return as one guarded sequence. A vehicle contact or a kit hit
 * enters PlayDeathSequence, which counts the casualty, plays the clip and sound and starts
 * DestroyChar; that routine hides the model, applies the loss rule and later brings the civilian
 * back. `once` blocks repeated vehicle contacts and `deathOnce` blocks a second death from any
 * source; the routine clears both at its end, which makes the civilian killable again. The code
 * here switches only the renderers, not the object.
 */
#include "game/mission/CharacterAnimScript.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelShared.h"
#include "game/state/GameManager.h"
#include "kits/path/PathMover.h"
#include "kits/shooter/PlayerCharacter.h"

namespace game {

namespace {

constexpr int casualtiesToLose = 3;
constexpr double vanishDelay = 2.5; // game time from the death to vanishing
constexpr int returnMin = 9;        // whole seconds of real time, both ends included
constexpr int returnMax = 18;

} // namespace

void CharacterAnimScript::onEnable() {
    pathMover =
        engine::Ref<kits::path::PathMover>(gameObject().getComponent<kits::path::PathMover>());
}

// The player's car (tagged "Player", with no on-foot character) or the bike; the player on
// foot walking into a civilian harms nobody.
void CharacterAnimScript::onTriggerEnter(engine::Collider& other) {
    if (once)
        return;
    const engine::GameObject& o = other.gameObject();
    const bool byCar = o.compareTag("Player") && !o.getComponent<kits::shooter::PlayerCharacter>();
    if (!byCar && !o.compareTag("Bike"))
        return;
    once = true;
    PlayDeathSequence();
}

void CharacterAnimScript::PlayDeathSequence() {
    if (deathOnce)
        return;
    deathOnce = true;
    LevelManager* controller = LevelManager::Instance();
    // Counted at once, while the loss rule reads the count only after the vanish delay, so
    // casualties among other civilians in between are included.
    if (controller)
        ++controller->civilainCasualityCount;
    playClip("death");
    if (deathSound)
        deathSound->play();
    startRoutine(DestroyChar());
    if (controller && controller->chapterIndex == level::freePlayChapter) {
        controller->CivilianKilled();
        if (coinTemplate)
            engine::instantiate(world(), coinTemplate, transform().position(),
                                engine::math::identity());
    }
}

engine::Routine CharacterAnimScript::DestroyChar() {
    if (pathMover)
        pathMover->Pause();
    co_await engine::seconds(vanishDelay);
    // The renderers found now are remembered as references and tested again after the wait, since
    // one may be gone by then.
    std::vector<engine::Ref<engine::render::Renderer>> hidden;
    for (engine::render::Renderer* r :
         gameObject().getComponentsInChildren<engine::render::Renderer>()) {
        r->setEnabled(false);
        hidden.emplace_back(r);
    }
    if (pathMover)
        pathMover->Resume(); // walks on unseen
    applyLossRule();
    // The upper bound is exclusive, hence the + 1: range(9, 19) yields 9 to 18.
    const int back = engine::runRandom().range(returnMin, returnMax + 1);
    co_await engine::realtime(back);
    for (const auto& r : hidden)
        if (r)
            r->setEnabled(true);
    // Cleared only once the model shows again, so the civilian cannot be killed while unseen;
    // isDead() also reports true until here.
    once = false;
    deathOnce = false;
    playClip("Walk");
}

void CharacterAnimScript::applyLossRule() const {
    LevelManager* controller = LevelManager::Instance();
    if (!controller || controller->chapterIndex == level::freePlayChapter)
        return;
    // Counts of 1 and 2 pass without a loss and 3 loses; an `instantFail` civilian skips the
    // count.
    if (!instantFail && controller->civilainCasualityCount < casualtiesToLose)
        return;
    // Set before the level check, so the status already reads as lost when that call runs.
    GameManager::Instance().GameStatus = std::string(level::loseStatus);
    controller->OnLevelCheck(false);
}

// A missing Animation or clip is skipped silently, so the rest of the death or return still runs.
void CharacterAnimScript::playClip(const char* name) const {
    auto* animation = gameObject().getComponent<engine::anim::Animation>();
    if (animation && animation->hasClip(name))
        animation->play(name);
}

// `pathMover` is taken when enabled, not set by scenes; left out so the game's types need no
// kit type registered.
void CharacterAnimScript::describe(engine::meta::TypeBuilder<CharacterAnimScript>& t) {
    using C = CharacterAnimScript;
    t.field("instantFail", &C::instantFail)
        .help("killing this civilian loses the level at once (outside free play)")
        .field("once", &C::once)
        .help("a vehicle hit was taken")
        .field("deathSound", &C::deathSound)
        .help("the sound of the death")
        .field("coinTemplate", &C::coinTemplate)
        .help("the coin dropped where a civilian dies in free play")
        .field("deathOnce", &C::deathOnce)
        .help("the death sequence is running")
        .op("PlayDeathSequence", &C::PlayDeathSequence)
        .help("the civilian dies: a casualty counted, vanishing 2.5 s later, back 9 to 18 s after "
              "that")
        .op("DestroyChar", &C::DestroyChar)
        .help("routine: hides the dead civilian and brings it back later on its path");
}

} // namespace game
