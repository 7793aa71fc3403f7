/*
 * Times an enemy's blows and checks that nothing blocks them before damaging the player. The AI
 * component on the same object supplies both the attack switch and the player. Each update passes
 * through the switch, the player's state, the distance, the timer and the line of fire, in that
 * order, and an early exit at each stage treats the timer differently.
 */
#include "kits/shooter/EnemyAttack.h"

#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Queries.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "kits/shooter/EnemyAI.h"
#include "kits/shooter/EnemyCharacter.h"
#include "kits/shooter/GroundWalk.h"
#include "kits/shooter/PlayerCharacter.h"

#include <glm/geometric.hpp>

namespace kits::shooter {

namespace {

constexpr float kSightRecheck = 0.25f; // seconds
constexpr float kChest = 1.2f;         // metres above the feet: where a shot starts and aims

} // namespace

void EnemyAttack::describe(engine::meta::TypeBuilder<EnemyAttack>& t) {
    t.property("enabled", &engine::Component::enabled, &engine::Component::setEnabled)
        .help("the component's own switch; off, no blows")
        .field("damage", &EnemyAttack::damage)
        .help("hit points a blow takes from the player")
        .field("interval", &EnemyAttack::interval)
        .help("seconds of game time between blows, the first after a full interval")
        .field("range", &EnemyAttack::range)
        .help("metres within which the blows reach")
        .field("melee", &EnemyAttack::melee)
        .help("blows by hand rather than shots (a shot goes through no solid body)");
}

namespace {

// Climbs the parents, so a collider on a limb counts as part of the whole character; the root
// itself counts too.
bool within(const engine::GameObject& o, const engine::GameObject& root) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &root)
            return true;
    return false;
}

} // namespace

// A solid body other than a person's (a vehicle) on the way from chest to chest.
bool EnemyAttack::bodyInTheLineOfFire(const engine::GameObject& player) const {
    const engine::Vec3 from = transform().position() + engine::Vec3{0.f, kChest, 0.f};
    const engine::Vec3 offset =
        player.transform().position() + engine::Vec3{0.f, kChest, 0.f} - from;
    const float length = glm::length(offset);
    // Chests at practically the same spot give no direction to cast along, and dividing by the
    // length would fail.
    if (!(length > 1e-4f))
        return false;
    for (const engine::physics::RaycastHit& hit :
         engine::physics::raycastAll(from, offset / length, length)) {
        const engine::GameObject& struck = hit.collider->gameObject();
        // The ray starts inside the enemy, so its own colliders must not count as cover.
        if (within(struck, gameObject()))
            continue;
        // Reaching the player ends the search, which relies on the hits being ordered from near to
        // far.
        if (within(struck, player))
            return false;
        // Other enemies do not stop the shot. A collider without a rigid body is passed over here
        // because update() tests the scenery separately.
        if (hit.rigidbody() && !struck.getComponentInParent<EnemyCharacter>() &&
            !struck.getComponentInParent<PlayerCharacter>())
            return true;
    }
    return false;
}

void EnemyAttack::update() {
    if (!ai_)
        ai_ = gameObject().getComponent<EnemyAI>();
    EnemyAI* ai = ai_.get();
    if (!ai || !ai->isActiveAndEnabled() || !ai->attacking) {
        // Resetting while the attack is off makes the first blow wait a full interval each time it
        // is switched on.
        sinceLastBlow_ = 0.f;
        return;
    }
    PlayerCharacter* player = ai->target();
    if (!player || player->dead)
        return;
    const float distance = glm::length(player->transform().position() - transform().position());
    // Out of reach the timer is held, not reset. With an interval of 1 and 0.6 already counted, a
    // returning player is struck after another 0.4 seconds in reach.
    if (distance > range)
        return;
    sinceLastBlow_ += engine::runTime().deltaTime;
    if (sinceLastBlow_ < interval)
        return;
    // No blow through a building: the player behind a wall is out of the line of fire. The
    // way is looked at again a little later, not every frame.
    if (sceneryBetween(transform().position(), player->transform().position()) ||
        (!melee && bodyInTheLineOfFire(player->gameObject()))) {
        // Winds the timer back just enough for the next look. With an interval of 1 it becomes
        // 0.75, so the way is tested again after 0.25 seconds, and a blow lands then if it is
        // clear.
        sinceLastBlow_ = interval - kSightRecheck;
        return;
    }
    // Starting from zero drops any overshoot, so a long frame deals one blow at most.
    sinceLastBlow_ = 0.f;
    player->ApplyDamage(damage, engine::Ref<engine::GameObject>(gameObject()), melee);
}

} // namespace kits::shooter
