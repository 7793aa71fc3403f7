#include "kits/shooter/EnemyAI.h"

#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Queries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "kits/shooter/EnemyAttack.h"
#include "kits/shooter/EnemyCharacter.h"
#include "kits/shooter/GroundWalk.h"
#include "kits/shooter/NpcRegistry.h"
#include "kits/shooter/PlayerCharacter.h"
#include "kits/vehicles/Steering.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace kits::shooter {

namespace {

// The way is looked at again this often while walking (seconds of game time), and a route
// round a building is planned anew only once the player has moved this far from its goal.
constexpr float kReplanInterval = 0.4f;
constexpr float kReplanMove = 4.f;
constexpr float kWalkerHalfWidth = 0.5f;
// The nearest a hunt comes, centre to centre (two bodies 0.6 m wide never touch), and how far
// inside the attack's reach it stops, so a step back by the player keeps it in reach.
constexpr float kArmsLength = 1.2f;
constexpr float kReachMargin = 1.f;
// A walker that stands sets off again only once the player is this much beyond its stop, so it
// does not stop and go at every step the player takes.
constexpr float kSetOffMargin = 0.5f;
// Rays are cast this high above the feet.
constexpr float kLookHeight = 1.f;
// Close to the player a walker waits behind another one standing nearer in instead of pushing
// it (and through it the player): it looks this far ahead within this much of an arm's length.
constexpr float kQueueLook = 1.f;
constexpr float kCrowdZone = 3.f;
constexpr float kQueueInterval = 0.2f;

// Whether another walker (an enemy's body) stands right ahead on the way to `goal`.
bool walkerAhead(engine::Vec3 from, engine::Vec3 goal) {
    const engine::Vec3 offset = flatOffset(from, goal);
    const float length = glm::length(offset);
    if (!(length > 1e-4f))
        return false;
    engine::physics::RaycastHit hit;
    if (!engine::physics::raycast({from.x, from.y + kLookHeight, from.z}, offset / length, hit,
                                  kQueueLook))
        return false;
    // A fallen one is pushed aside, not waited for.
    const engine::Rigidbody* body = hit.rigidbody();
    const EnemyAI* other = body ? body->gameObject().getComponent<EnemyAI>() : nullptr;
    return other && other->isActiveAndEnabled();
}

} // namespace

void EnemyAI::describe(engine::meta::TypeBuilder<EnemyAI>& t) {
    t.property("enabled", &engine::Component::enabled, &engine::Component::setEnabled)
        .help("the component's own switch; off, the enemy stands still")
        .field("huntPlayer", &EnemyAI::huntPlayer)
        .help("the enemy walks for the player on foot")
        .field("attacking", &EnemyAI::attacking)
        .help("the attack is on: blows are dealt while the player is in reach")
        .field("playerCharacter", &EnemyAI::playerCharacter)
        .help("the player fought; the registry's player when unset at start")
        .field("walkSpeed", &EnemyAI::walkSpeed)
        .help("metres a second while hunting")
        .property("stopDistance", &EnemyAI::stopDistance)
        .help("how near the hunt comes, on the ground plane: a little inside the attack's reach")
        .property("isWalking", &EnemyAI::isWalking)
        .help("the enemy is walking for the player")
        .op("AttackInBetween", &EnemyAI::AttackInBetween)
        .help("starts the attack on the player, hunting from now on; nothing for a dead enemy")
        .op("StopAttack", &EnemyAI::StopAttack)
        .help("ends the attack; the hunt goes on");
}

void EnemyAI::start() {
    target();
}

engine::Rigidbody* EnemyAI::body() {
    if (!body_)
        body_ = gameObject().getComponent<engine::Rigidbody>();
    return body_.get();
}

const EnemyCharacter* EnemyAI::self() {
    if (!self_)
        self_ = gameObject().getComponent<EnemyCharacter>();
    return self_.get();
}

const EnemyAttack* EnemyAI::attack() const {
    if (!attack_)
        attack_ = gameObject().getComponent<EnemyAttack>();
    return attack_.get();
}

void EnemyAI::AttackInBetween() {
    const EnemyCharacter* me = self();
    if (me && me->dead)
        return;
    huntPlayer = true;
    attacking = true;
}

void EnemyAI::StopAttack() {
    attacking = false;
}

PlayerCharacter* EnemyAI::target() {
    if (!playerCharacter) {
        if (const NpcRegistry* registry = world().findFirst<NpcRegistry>())
            playerCharacter = registry->playerCharacter;
    }
    if (!playerCharacter)
        playerCharacter = world().findFirst<PlayerCharacter>();
    return playerCharacter.get();
}

float EnemyAI::stopDistance() const {
    const EnemyAttack* own = attack();
    const float reach = own ? own->range : 0.f;
    return std::max(reach - std::min(kReachMargin, reach * 0.25f), kArmsLength);
}

PlayerCharacter* EnemyAI::quarry() {
    if (!huntPlayer)
        return nullptr;
    if (const EnemyCharacter* me = self(); me && me->dead)
        return nullptr;
    PlayerCharacter* player = target();
    if (!player || player->dead || !player->gameObject().activeInHierarchy())
        return nullptr;
    return player;
}

void EnemyAI::update() {
    engine::Rigidbody* body = this->body();
    if (!body || (body->isKinematic && !parked_))
        return; // frozen by the game
    const PlayerCharacter* player = quarry();
    if (!player) {
        standStill(*body);
        return;
    }
    const engine::Vec3 position = transform().position();
    const engine::Vec3 goal = player->transform().position();
    face(position, goal);
    // The clock runs standing too, so a player on the edge of the reach, stepping in and out
    // of it, brings no plan every frame.
    const float dt = engine::runTime().deltaTime;
    sincePlan_ += dt;
    sinceQueueLook_ += dt;
    const float distance = vehicles::groundDistance(position, goal);
    const float stop = walking_ ? stopDistance() : stopDistance() + kSetOffMargin;
    if (distance <= stop ||
        (distance <= kArmsLength + kCrowdZone && queuedBehindWalker(position, goal))) {
        standStill(*body);
        return;
    }
    if (!planned_ || sincePlan_ >= kReplanInterval)
        replan(position, goal);
    const engine::Vec3 aim = route_.aim(position, goal, vehicles::kRoutePassDistance).point;
    if (parked_) {
        body->isKinematic = false;
        parked_ = false;
    }
    walking_ = walkToward(*body, position, aim, walkSpeed);
}

void EnemyAI::onDisable() {
    if (engine::Rigidbody* own = body(); own && (!own->isKinematic || parked_))
        standStill(*own);
    route_.clear();
    planned_ = false;
    queueLooked_ = false;
}

bool EnemyAI::queuedBehindWalker(engine::Vec3 position, engine::Vec3 goal) {
    if (!queueLooked_ || sinceQueueLook_ >= kQueueInterval) {
        queued_ = walkerAhead(position, goal);
        queueLooked_ = true;
        sinceQueueLook_ = 0.f;
    }
    return queued_;
}

void EnemyAI::replan(engine::Vec3 position, engine::Vec3 goal) {
    sincePlan_ = 0.f;
    planned_ = true;
    if (!sceneryBetween(position, goal, kWalkerHalfWidth)) {
        route_.clear();
        return;
    }
    if (route_.onRoads() && vehicles::groundDistance(routeGoal_, goal) < kReplanMove)
        return;
    // By the roads at once: the way was just found blocked.
    route_.plan(world(), position, goal, kWalkerHalfWidth, true);
    routeGoal_ = goal;
}

void EnemyAI::face(engine::Vec3 position, engine::Vec3 goal) {
    const engine::Vec3 offset = flatOffset(position, goal);
    const float length = glm::length(offset);
    if (!(length > 1e-4f))
        return;
    const engine::Vec3 direction = offset / length;
    engine::Transform& t = transform();
    if (glm::dot(t.forward(), direction) > 0.9999f)
        return; // already facing: no transform change every frame
    t.setRotation(engine::math::lookRotation(direction));
}

void EnemyAI::standStill(engine::Rigidbody& body) {
    if (walking_)
        haltWalk(body);
    walking_ = false;
    // Standing on the ground, it leaves the physics steps until it sets off again: a kinematic
    // body costs the steps nothing and is an obstacle to the others, so a crowd standing round
    // the player is neither pushed about nor pushes the player.
    if (!parked_ && !body.isKinematic && body.velocity == engine::Vec3(0.f)) {
        body.isKinematic = true;
        parked_ = true;
    }
}

} // namespace kits::shooter
