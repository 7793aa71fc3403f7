/*
 * Sends zombies in waves that grow by a fixed number. update() waits until no zombie among this
 * object's children stands and the player is alive, lets waveDelay pass, and calls NextWave(),
 * which removes the fallen and places the new ones on a ring around the centre. New zombies become
 * children of this object, which is how Standing() finds them, so one moved to another parent no
 * longer holds back the next wave.
 */
#include "game/mission/ZombieWaves.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/level/LevelManager.h"
#include "kits/shooter/EnemyAI.h"
#include "kits/shooter/EnemyCharacter.h"
#include "kits/shooter/PlayerCharacter.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace game {

namespace {

constexpr float kTurn = 6.28318531f;
constexpr float kRowStep = 1.5f; // metres between zombies rising one behind the other

float gameTime() {
    return static_cast<float>(engine::runTime().time);
}

const kits::shooter::PlayerCharacter* player() {
    const LevelManager* controller = LevelManager::Instance();
    const engine::GameObject* rig = controller ? controller->shooterPlayer.get() : nullptr;
    return rig ? rig->getComponent<kits::shooter::PlayerCharacter>() : nullptr;
}

} // namespace

// Counts direct children only; children without an EnemyCharacter, such as markers, are ignored.
int ZombieWaves::Standing() const {
    int standing = 0;
    for (std::size_t i = 0; i < gameObject().childCount(); ++i)
        if (const auto* body = gameObject().child(i)->getComponent<kits::shooter::EnemyCharacter>();
            body && !body->dead)
            ++standing;
    return standing;
}

// A missing player counts as down, so no wave is timed before the rig exists.
bool ZombieWaves::playerDown() const {
    const kits::shooter::PlayerCharacter* p = player();
    return !p || p->dead;
}

void ZombieWaves::update() {
    if (playerDown() || Standing() > 0) {
        // A negative value means the countdown is not running; a player's death or a standing
        // zombie makes it start over in full.
        clearedAt_ = -1.f;
        return;
    }
    if (clearedAt_ < 0.f)
        clearedAt_ = gameTime();
    if (gameTime() - clearedAt_ >= waveDelay)
        NextWave();
}

void ZombieWaves::clearFallen() {
    for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
        engine::GameObject* o = gameObject().child(i);
        if (const auto* body = o->getComponent<kits::shooter::EnemyCharacter>(); body && body->dead)
            world().destroy(*o);
    }
}

void ZombieWaves::NextWave() {
    // Without a template nothing changes, not even the wave number.
    if (!zombie)
        return;
    clearFallen();
    clearedAt_ = -1.f;
    ++wave;
    // With firstWave 5 and growth 2, wave 3 brings 5 + 2 * 2 = 9 zombies.
    const int count = firstWave + growth * (wave - 1);
    const engine::Vec3 middle = centre ? centre->transform().position() : transform().position();
    const kits::shooter::PlayerCharacter* p = player();
    // With no player the middle stands in, so each place is then ringRadius away from it.
    const engine::Vec3 away = p ? p->transform().position() : middle;
    // Evenly round the ring from a drawn start, skipping the places next to the player; when
    // fewer places are left than zombies, the rest rise a step further out behind them.
    const float start = engine::runRandom().range(0.f, kTurn);
    std::vector<engine::Vec3> outward;
    for (int i = 0; i < count; ++i) {
        const float angle = start + kTurn * static_cast<float>(i) / static_cast<float>(count);
        // A unit vector on the ground plane; angle 0 points along +z.
        const engine::Vec3 out{std::sin(angle), 0.f, std::cos(angle)};
        const engine::Vec3 spot = middle + out * ringRadius;
        // Height is left out, so a player above or below the ring still keeps the places near him
        // clear.
        const engine::Vec3 apart{spot.x - away.x, 0.f, spot.z - away.z};
        // Keeps the direction rather than the spot, so the loop below can reuse it at a larger
        // radius.
        if (glm::length(apart) >= clearOfPlayer)
            outward.push_back(out);
    }
    if (outward.empty())
        return;
    for (int i = 0; i < count; ++i) {
        // With 8 zombies and 6 free places, i = 6 gives slot 0 and row 1: the first direction
        // again, 1.5 m further out.
        const std::size_t slot = static_cast<std::size_t>(i) % outward.size();
        const float row = static_cast<float>(static_cast<std::size_t>(i) / outward.size());
        const engine::Vec3 spot = middle + outward[slot] * (ringRadius + row * kRowStep);
        engine::GameObject* z =
            engine::instantiate(world(), zombie, spot, engine::math::identity(), &gameObject());
        if (!z)
            return;
        z->setName("Wave" + std::to_string(wave) + "Zombie" + std::to_string(i + 1));
        // Each zombie draws its own pace, so a wave does not advance in step.
        if (auto* ai = z->getComponent<kits::shooter::EnemyAI>())
            ai->walkSpeed = engine::runRandom().range(minPace, maxPace);
    }
}

void ZombieWaves::describe(engine::meta::TypeBuilder<ZombieWaves>& t) {
    using Z = ZombieWaves;
    t.field("zombie", &Z::zombie)
        .help("the template each new zombie is made from")
        .field("centre", &Z::centre)
        .help("the middle of the ring the waves rise on; this object when unset")
        .field("firstWave", &Z::firstWave)
        .help("zombies in the first wave, the scene's own")
        .field("growth", &Z::growth)
        .help("zombies more in each wave than in the one before")
        .field("ringRadius", &Z::ringRadius)
        .help("the ring's radius, metres")
        .field("clearOfPlayer", &Z::clearOfPlayer)
        .help("no zombie rises nearer the player than this, metres")
        .field("minPace", &Z::minPace)
        .help("the slowest zombie's pace, metres a second")
        .field("maxPace", &Z::maxPace)
        .help("the fastest zombie's pace, metres a second")
        .field("waveDelay", &Z::waveDelay)
        .help("seconds of game time from a cleared wave to the next")
        .field("wave", &Z::wave)
        .help("the wave now on, from 1")
        .op("Standing", &Z::Standing)
        .help("the zombies of the group still standing")
        .op("NextWave", &Z::NextWave)
        .help("brings on the next wave at once");
}

} // namespace game
