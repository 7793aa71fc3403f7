#pragma once
// A pursuit object on an enemy vehicle that the AI driver moves along the level. When the
// player (or, escorting a bus, the bus) comes within `Dis`, the chase is over: the player is
// put on foot, the vehicle (or the bus) stops, and for a car or an all-terrain vehicle the
// riders under "Gangsters" come alive 5 s later as the shooter kit's enemies; a helicopter
// turns to the player and fires every 2 s.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sched/Routine.h"
#include "game/mission/EnemyVehicalType.h"

namespace game {

class CheckDistance : public engine::Component {
  public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // Fields in the order the scene files know them; transforms are held as their objects.
    EnemyVehicalType m_VehicalType = EnemyVehicalType::Car;
    ObjectRef Player;     // the on-foot player
    ObjectRef PlayerBike; // the level's bike, taken at start
    float Dis = 20.f;
    ObjectRef Gangsters; // the child named "Gangsters", looked up at start
    ObjectRef HelicopterGun;
    bool isbusLevel = false;
    bool isHelicopter = false;
    ObjectRef Bus;
    ObjectRef Biker;
    ObjectRef Helecopter;
    bool helicopterChase = false;
    bool isout = false;

    void start() override;
    void update() override;

    void ChaseComplete();
    engine::Routine Out();
    engine::Routine delay_enemies();
    void ShootGunHelicopter();

    static void describe(engine::meta::TypeBuilder<CheckDistance>& t);

  private:
    // The bike while it is out, the kept car while it is driven, else the on-foot player.
    engine::GameObject* chased() const;
    void wakeGangsters();
};

} // namespace game
