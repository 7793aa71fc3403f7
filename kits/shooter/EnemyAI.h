#pragma once
// An enemy's will to fight: whether it hunts the player, and whether its attack is on. The
// level's trigger sets the hunt flag and then starts the attack (AttackInBetween); the
// enemy's attack component deals the blows while the attack is on.
//
// A hunting enemy with a rigid body walks for the living player on foot at walkSpeed on the
// ground plane, facing the player, until it is a little inside its attack's reach (never
// closer than an arm's length; near the player it waits behind another walker rather than
// push it on). The physics steps hold it at solid colliders, and when a building stands
// between the two and the scene has a road graph it goes round by the roads (the vehicles
// kit's RouteFollower, as the player's motor does). The way is looked at again a few times a
// second, never every frame. A dead, disabled or no longer hunting enemy stands still, its
// body kinematic while it stands (see standStill); one without a body, or with a body the
// game made kinematic, is left where it is.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "kits/KitsFwd.h"
#include "kits/vehicles/RouteFollower.h"

namespace kits::shooter {

class EnemyAI : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<EnemyAI>& t);

    bool huntPlayer = false;
    bool attacking = false;
    // The player fought; at start, the registry's player when unset.
    engine::Ref<PlayerCharacter> playerCharacter;
    float walkSpeed = 3.f; // metres a second while hunting

    void start() override;
    void update() override;
    void onDisable() override;

    // Starts the attack on the player: hunting from now on, blows dealt by the attack
    // component. Does nothing for a dead enemy.
    void AttackInBetween();
    // Ends the attack; the hunt flag is kept.
    void StopAttack();

    PlayerCharacter* target();
    // How near the hunt brings it, on the ground plane: a little inside the attack's reach.
    float stopDistance() const;
    bool isWalking() const { return walking_; }

  private:
    // The player to walk for: hunting, alive and on foot, and this enemy alive.
    PlayerCharacter* quarry();
    void replan(engine::Vec3 position, engine::Vec3 goal);
    void face(engine::Vec3 position, engine::Vec3 goal);
    void standStill(engine::Rigidbody& body);
    // Whether another walker waits right ahead, looked at a few times a second like the way.
    bool queuedBehindWalker(engine::Vec3 position, engine::Vec3 goal);
    // The object's own parts, looked up once: this runs every frame for every enemy.
    engine::Rigidbody* body();
    const EnemyCharacter* self();
    const EnemyAttack* attack() const;

    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<EnemyCharacter> self_;
    mutable engine::Ref<EnemyAttack> attack_;

    vehicles::RouteFollower route_;
    engine::Vec3 routeGoal_{0.f}; // where the player stood when the route was planned
    float sincePlan_ = 0.f;       // game time since the way was last looked at
    float sinceQueueLook_ = 0.f;  // game time since the walker ahead was last looked for
    bool queued_ = false;
    bool queueLooked_ = false;
    bool planned_ = false;
    bool walking_ = false;
    bool parked_ = false; // standing, its body made kinematic by this component
};

} // namespace kits::shooter
