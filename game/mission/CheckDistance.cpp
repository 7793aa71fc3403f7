#include "game/mission/CheckDistance.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Queries.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelShared.h"
#include "game/mission/HelicopterHealthScript.h"
#include "game/mission/VehicleStop.h"
#include "game/state/GameManager.h"
#include "kits/shooter/EnemyAI.h"
#include "kits/shooter/EnemyAttack.h"
#include "kits/shooter/EnemyCharacter.h"
#include "kits/shooter/PlayerCharacter.h"

#include <glm/geometric.hpp>

#include <string>

namespace game {

namespace {

constexpr const char* gangstersName = "Gangsters";
constexpr double stopDelay = 0.1; // game time from the catch to the stop
constexpr double wakeDelay = 5.0; // game time from the stop to the riders fighting
constexpr float shotPeriod = 2.f; // game time between a helicopter's shots
constexpr float shotRange = 150.f;
constexpr float hitOnCharacter1 = 8.f; // by GameManager.CurrentChracter
constexpr float hitOnCharacter2 = 5.f;

float distance(const engine::GameObject& a, const engine::GameObject& b) {
    return glm::length(a.transform().position() - b.transform().position());
}

float shotDamage(int character) {
    switch (character) {
    case 1:
        return hitOnCharacter1;
    case 2:
        return hitOnCharacter2;
    default:
        return 0.f;
    }
}

} // namespace

void CheckDistance::start() {
    if (const LevelManager* controller = LevelManager::Instance())
        PlayerBike = controller->CurrentBike;
    if (isHelicopter) {
        invokeRepeating("ShootGunHelicopter", 0.f, shotPeriod);
        return;
    }
    Gangsters = gameObject().find(gangstersName);
}

// The scene cannot name the car the player chose, so a chase at the wheel follows the kept car.
engine::GameObject* CheckDistance::chased() const {
    if (PlayerBike && PlayerBike->activeSelf())
        return PlayerBike.get();
    if (const LevelManager* controller = LevelManager::Instance();
        controller && controller->playerType == PlayerType::Car && !controller->cars.empty()) {
        engine::GameObject* car = controller->cars.front().get();
        if (car && car->activeSelf())
            return car;
    }
    return Player.get();
}

void CheckDistance::update() {
    if (m_VehicalType == EnemyVehicalType::Helecopter && helicopterChase && Helecopter) {
        if (const engine::GameObject* target = chased())
            Helecopter->transform().lookAt(target->transform().position());
    }
    if (isbusLevel) {
        if (Bus && distance(gameObject(), *Bus) < Dis)
            ChaseComplete();
        return;
    }
    const engine::GameObject* target = chased();
    if (target && distance(gameObject(), *target) < Dis) {
        ChaseComplete();
        helicopterChase = true;
    }
}

// Caught: whoever rides or drives is put on foot to fight, beside the stopped vehicle.
void CheckDistance::ChaseComplete() {
    if (isout)
        return;
    isout = true;
    startRoutine(Out());
    if (LevelManager* controller = LevelManager::Instance())
        controller->leaveBike(); // off the bike (or out of the car), on foot
}

engine::Routine CheckDistance::Out() {
    co_await engine::seconds(stopDelay);
    if (isbusLevel) {
        if (Bus)
            freezeVehicle(*Bus);
    } else {
        freezeVehicle(gameObject());
        removeMarker(gameObject());
    }
    switch (m_VehicalType) {
    case EnemyVehicalType::Car:
        startRoutine(delay_enemies());
        break;
    case EnemyVehicalType::ATV:
        // One pass per rider, all at the same moment: the result is that of one pass.
        if (Gangsters)
            for (std::size_t i = 0; i < Gangsters->childCount(); ++i)
                startRoutine(delay_enemies());
        break;
    case EnemyVehicalType::Helecopter:
        if (PlayerBike && PlayerBike->activeSelf())
            helicopterChase = true;
        break;
    case EnemyVehicalType::Bike:
        break;
    }
}

engine::Routine CheckDistance::delay_enemies() {
    co_await engine::seconds(wakeDelay);
    wakeGangsters();
    if (m_VehicalType == EnemyVehicalType::ATV)
        engine::setActive(Biker, false);
}

void CheckDistance::wakeGangsters() {
    if (!Gangsters)
        return;
    for (std::size_t i = 0; i < Gangsters->childCount(); ++i) {
        engine::GameObject* rider = Gangsters->child(i);
        rider->setActive(true);
        if (auto* ai = rider->getComponent<kits::shooter::EnemyAI>())
            ai->setEnabled(true);
        if (auto* attack = rider->getComponent<kits::shooter::EnemyAttack>())
            attack->setEnabled(true);
        if (auto* body = rider->getComponent<kits::shooter::EnemyCharacter>())
            body->setEnabled(true);
    }
}

void CheckDistance::ShootGunHelicopter() {
    const auto& status = GameManager::Instance().GameStatus;
    if (status && *status == level::loseStatus)
        cancelInvoke("ShootGunHelicopter");
    if (!helicopterChase || !HelicopterGun || !Player)
        return;
    const int draw = engine::runRandom().range(1, 3);
    const engine::Vec3 from = HelicopterGun->transform().position();
    const engine::Vec3 toward = Player->transform().position() - from;
    if (glm::length(toward) <= 0.f)
        return;
    // Aimed from the gun at the player.
    const auto hit = engine::physics::raycast(from, glm::normalize(toward), shotRange);
    if (draw == 1 || !hit)
        return;
    engine::GameObject& struck = hit->collider->gameObject();
    engine::runLog().info(struck.name() + "------->>>>>>>> Player name");
    if (struck.compareTag("Player")) {
        engine::runLog().info("Hit the Player---->>>>>2");
        const float damage = shotDamage(GameManager::Instance().CurrentChracter);
        if (damage > 0.f) {
            if (auto* player = struck.getComponent<kits::shooter::PlayerCharacter>())
                player->ApplyDamage(damage, {}, false);
        }
    }
    if (auto* health = gameObject().getComponentInChildren<HelicopterHealthScript>())
        health->stratFlush();
}

void CheckDistance::describe(engine::meta::TypeBuilder<CheckDistance>& t) {
    using C = CheckDistance;
    t.field("m_VehicalType", &C::m_VehicalType)
        .field("Player", &C::Player)
        .field("PlayerBike", &C::PlayerBike)
        .field("Dis", &C::Dis)
        .field("Gangsters", &C::Gangsters)
        .field("HelicopterGun", &C::HelicopterGun)
        .field("isbusLevel", &C::isbusLevel)
        .field("isHelicopter", &C::isHelicopter)
        .field("Bus", &C::Bus)
        .field("Biker", &C::Biker)
        .field("Helecopter", &C::Helecopter)
        .field("helicopterChase", &C::helicopterChase)
        .field("isout", &C::isout)
        .op("ChaseComplete", &C::ChaseComplete)
        .op("Out", &C::Out)
        .op("delay_enemies", &C::delay_enemies)
        .op("ShootGunHelicopter", &C::ShootGunHelicopter);
}

} // namespace game
