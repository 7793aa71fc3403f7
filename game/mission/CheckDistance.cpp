/*
 * Once a frame this measures how far the vehicle is from its target, or from the bus on a bus
 * level, and ends the chase the first time that distance drops below Dis. ChaseComplete sets
 * isout, starts Out and takes the player off the bike or out of the car; Out waits briefly,
 * freezes the vehicle and branches on its kind, and delay_enemies later wakes the riders. A
 * helicopter also has a repeating shot, scheduled in start, which does nothing until
 * helicopterChase is set. That flag also turns the helicopter's body towards the target.
 */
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

// Measured between the objects' positions in three dimensions, so height counts: a vehicle 15 m
// away and 15 m higher is about 21.2 m off, still outside the default Dis of 20.
float distance(const engine::GameObject& a, const engine::GameObject& b) {
    return glm::length(a.transform().position() - b.transform().position());
}

// A character number other than 1 or 2 gives 0, which the caller takes as no damage to apply.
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
    // A helicopter leaves here, so the child lookup below is skipped and Gangsters keeps whatever
    // the scene gave it.
    if (isHelicopter) {
        // Shots are due from the first moment, but each call returns early until the helicopter is
        // engaged. cancelInvoke uses the same string, so the two must stay equal.
        invokeRepeating("ShootGunHelicopter", 0.f, shotPeriod);
        return;
    }
    Gangsters = gameObject().find(gangstersName);
}

// The scene cannot name the car the player chose, so a chase at the wheel follows the kept car.
engine::GameObject* CheckDistance::chased() const {
    // An inactive bike is passed over, so once it is switched off the search falls through to the
    // car and then to the player on foot.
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
    // This runs before the distance check below, so when that check engages the helicopter, the
    // turning begins on the next frame.
    if (m_VehicalType == EnemyVehicalType::Helecopter && helicopterChase && Helecopter) {
        if (const engine::GameObject* target = chased())
            Helecopter->transform().lookAt(target->transform().position());
    }
    // On a bus level only the bus counts: the return keeps the player's own distance from ending
    // the chase, and also means helicopterChase is not set further down.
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
    // update calls this on every frame spent in range. Without the latch each of those frames
    // would start another Out and call leaveBike again.
    if (isout)
        return;
    isout = true;
    // The routine is started first but waits 0.1 s, so the freeze comes after the leaveBike call
    // below.
    startRoutine(Out());
    if (LevelManager* controller = LevelManager::Instance())
        controller->leaveBike(); // off the bike (or out of the car), on foot
}

engine::Routine CheckDistance::Out() {
    co_await engine::seconds(stopDelay);
    // A bus level freezes the bus alone; otherwise this object is frozen and loses its marker.
    if (isbusLevel) {
        if (Bus)
            freezeVehicle(*Bus);
    } else {
        freezeVehicle(gameObject());
        removeMarker(gameObject());
    }
    // The riders' own wait starts here, so they wake about 5.1 s after the catch (0.1 + 5.0). An
    // ATV starts its passes from the children of Gangsters: with no children no pass runs, and
    // Biker stays as it was.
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
        // On a bus level this is the one place in the class that engages the helicopter, and it
        // needs the bike to be still active after the wait.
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

// Only direct children are woken. Each is activated before its components are enabled, and a rider
// lacking one of the three still gets the others.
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
    // A draw of 1 makes this shot a miss; other values let it go on to what the ray struck.
    const int draw = engine::runRandom().range(1, 3);
    const engine::Vec3 from = HelicopterGun->transform().position();
    const engine::Vec3 toward = Player->transform().position() - from;
    // A zero-length vector cannot be normalized: the division would give a direction that is not a
    // number.
    if (glm::length(toward) <= 0.f)
        return;
    // Aimed from the gun at the player.
    const auto hit = engine::physics::raycast(from, glm::normalize(toward), shotRange);
    // Besides the drawn miss, a shot also ends here when nothing lies within 150 units along the
    // ray.
    if (draw == 1 || !hit)
        return;
    engine::GameObject& struck = hit->collider->gameObject();
    engine::runLog().info(struck.name() + "------->>>>>>>> Player name");
    // The ray may strike something other than the player, so the tag decides whether damage is
    // due. Character 1 then loses 8 a shot and character 2 loses 5.
    if (struck.compareTag("Player")) {
        engine::runLog().info("Hit the Player---->>>>>2");
        const float damage = shotDamage(GameManager::Instance().CurrentChracter);
        if (damage > 0.f) {
            if (auto* player = struck.getComponent<kits::shooter::PlayerCharacter>())
                player->ApplyDamage(damage, {}, false);
        }
    }
    // Reached after any hit, on the player or not, but not after a miss.
    if (auto* health = gameObject().getComponentInChildren<HelicopterHealthScript>())
        health->stratFlush();
}

void CheckDistance::describe(engine::meta::TypeBuilder<CheckDistance>& t) {
    using C = CheckDistance;
    t.field("m_VehicalType", &C::m_VehicalType)
        .help("the kind of enemy vehicle, which decides what follows its stop")
        .field("Player", &C::Player)
        .help("the on-foot player")
        .field("PlayerBike", &C::PlayerBike)
        .help("the level's bike, taken at start")
        .field("Dis", &C::Dis)
        .help("how near the chaser must come to end the chase, in metres")
        .field("Gangsters", &C::Gangsters)
        .help("the riders (the child named Gangsters), who come alive as enemies after the stop")
        .field("HelicopterGun", &C::HelicopterGun)
        .help("the point a helicopter shoots from")
        .field("isbusLevel", &C::isbusLevel)
        .help("a bus escort: the distance is the bus's, and the bus stops too")
        .field("isHelicopter", &C::isHelicopter)
        .help("the helicopter's shots are scheduled at start")
        .field("Bus", &C::Bus)
        .help("the escorted bus")
        .field("Biker", &C::Biker)
        .help("the all-terrain vehicle's rider model, hidden when its riders come alive")
        .field("Helecopter", &C::Helecopter)
        .help("the helicopter's body, turned to face the player")
        .field("helicopterChase", &C::helicopterChase)
        .help("the helicopter is engaged: it faces and fires at the player")
        .field("isout", &C::isout)
        .help("the chase is over")
        .op("ChaseComplete", &C::ChaseComplete)
        .help("ends the chase: the player on foot, the vehicle stopped, the riders woken")
        .op("Out", &C::Out)
        .help("routine: a tenth of a second later stops the vehicle (or the bus) and takes it off "
              "the map")
        .op("delay_enemies", &C::delay_enemies)
        .help("routine: 5 s of game time after the stop the riders come alive as enemies")
        .op("ShootGunHelicopter", &C::ShootGunHelicopter)
        .help("one shot of the helicopter at the player while it is engaged");
}

} // namespace game
