// The damage entry point: what a hit on an object reaches, and what a kill deals.
#include "kits/shooter/Damage.h"
#include "engine/meta/TypeBuilder.h"
#include "kits/shooter/Damageable.h"
#include "kits/shooter/Weapon.h"
#include "tests/kits/shooter/ShooterFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace kits::test {
namespace {

using shooter::applyHit;
using shooter::findHitTarget;
using shooter::HitReceiver;
using Names = std::vector<std::string>;

// A civilian's death sequence.
class Civilian : public engine::Component, public shooter::Damageable {
  public:
    // Registers no fields or operations, so the kit can reach this class only through Damageable.
    static void describe(engine::meta::TypeBuilder<Civilian>&) {}
    // This answer is what makes findHitTarget report HitReceiver::DeathSequence instead of Other.
    Reaction reaction() const override { return Reaction::DeathSequence; }
    // The amount is ignored, as any hit sets off the sequence; the counter shows how many hits
    // arrived.
    void takeHit(float) override { ++plays; }
    int plays = 0;
};

// Something the kit does not know that takes damage and tells its state, as a helicopter would.
class Airframe : public engine::Component, public shooter::Damageable {
  public:
    static void describe(engine::meta::TypeBuilder<Airframe>&) {}
    // Keeps each amount as it came and lets hitPoints fall below zero, so tests can compare the
    // exact blows delivered.
    void takeHit(float amount) override {
        blows.push_back(amount);
        hitPoints -= amount;
        // Reaching exactly 0 counts as dead: a blow of 200 on the initial 200 kills.
        dead = hitPoints <= 0.f;
    }
    // killAmount draws on this value, so an airframe with 80 left is dealt exactly 80.
    std::optional<float> hitPointsLeft() const override { return hitPoints; }
    bool isDead() const override { return dead; }
    float hitPoints = 200.f;
    bool dead = false;
    std::vector<float> blows;
};

// Takes damage but keeps its state to itself.
class Crate : public engine::Component, public shooter::Damageable {
  public:
    // Neither hitPointsLeft nor isDead is overridden in this class, so the defaults of Damageable
    // answer for it: no hit points told, and not dead.
    static void describe(engine::meta::TypeBuilder<Crate>&) {}
    void takeHit(float amount) override { taken += amount; }
    float taken = 0.f;
};

// Registers operations and fields of the old receiver names but is no receiver: the kit goes
// by the interface, never by names.
class Sign : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<Sign>& t) {
        // These names match a real receiver's on purpose. `calls` must stay 0, since a lookup by
        // name would find them and call them.
        t.field("hitPoints", &Sign::hitPoints)
            .op("ApplyDamage", &Sign::ApplyDamage)
            .op("PlayDeathSequence", &Sign::PlayDeathSequence);
    }
    void ApplyDamage(float) { ++calls; }
    void PlayDeathSequence() { ++calls; }
    float hitPoints = 10.f;
    int calls = 0;
};

class ShooterDamageTest : public ShooterFixture {
  protected:
    // The cases name their components as strings, so these types have to be in the registry before
    // a test body looks them up.
    ShooterDamageTest() {
        registry.add<Civilian>("Civilian");
        registry.add<Airframe>("Airframe");
        registry.add<Crate>("Crate");
        registry.add<Sign>("Sign");
    }
    // `name` below `parent`, or at the root.
    engine::GameObject& part(std::string name, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = spawn(std::move(name));
        if (parent)
            o.setParent(parent);
        return o;
    }
};

TEST_F(ShooterDamageTest, AHitReachesTheNearestReceiverFromTheObjectUp) {
    // Root "Body" carries `onBody`, its child "Limb" carries `onLimb`; the hit lands on
    // "Limb/Tip" (nothing of its own).
    struct Case {
        const char* name;
        const char* onBody;
        const char* onLimb;
        // What both findHitTarget and applyHit must report, so that looking up a target and
        // hitting it agree.
        HitReceiver expected;
        const char* receiverName;
    };
    const std::vector<Case> cases = {
        {"an enemy two levels up", "EnemyCharacter", "", HitReceiver::Enemy, "Body"},
        {"the player", "PlayerCharacter", "", HitReceiver::Player, "Body"},
        {"a civilian's death sequence", "Civilian", "", HitReceiver::DeathSequence, "Body"},
        {"another damageable thing", "Airframe", "", HitReceiver::Other, "Body"},
        {"the nearest one wins", "EnemyCharacter", "Civilian", HitReceiver::DeathSequence, "Limb"},
        {"operations by the old names are no receiver", "Sign", "", HitReceiver::None, ""},
        {"nothing at all", "", "", HitReceiver::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& body = part("Body");
        engine::GameObject& limb = part("Limb", &body);
        engine::GameObject& tip = part("Tip", &limb);
        // An empty string means no component on that object. Other names are looked up and
        // dereferenced without a check, so they must be registered.
        if (*c.onBody)
            body.addComponent(*registry.find(c.onBody));
        if (*c.onLimb)
            limb.addComponent(*registry.find(c.onLimb));

        // Looking the target up must not deal damage; the counts below allow for the one hit from
        // applyHit.
        const shooter::HitTarget t = findHitTarget(tip);
        EXPECT_EQ(t.receiver, c.expected);
        // With no receiver the object is null, which is compared as an empty name.
        EXPECT_EQ(t.object ? t.object->name() : "", c.receiverName);
        EXPECT_EQ(applyHit(tip, 30.f, nullptr).receiver, c.expected);
        // The receiver took it, and nothing else did.
        if (auto* e = body.getComponent<shooter::EnemyCharacter>()) {
            // When the civilian on the limb is nearer, the enemy on the body must keep all 100;
            // otherwise it drops to 100 - 30 = 70.
            EXPECT_FLOAT_EQ(e->hitPoints, c.expected == HitReceiver::Enemy ? 70.f : 100.f);
        }
        if (auto* p = body.getComponent<shooter::PlayerCharacter>()) {
            EXPECT_FLOAT_EQ(p->hitPoints, 70.f);
        }
        if (auto* a = body.getComponent<Airframe>()) {
            EXPECT_EQ(a->blows, std::vector<float>{30.f});
        }
        for (engine::GameObject* o : {&body, &limb}) {
            if (auto* v = o->getComponent<Civilian>()) {
                EXPECT_EQ(v->plays, 1);
            }
        }
        if (auto* s = body.getComponent<Sign>()) {
            EXPECT_EQ(s->calls, 0);
        }
        body.destroy();
        // Lets the destroyed objects go before the next case builds a body, limb and tip with the
        // same names.
        frames(1);
    }
    EXPECT_FALSE(logged("has no receiver"));
}

TEST_F(ShooterDamageTest, EveryReceiverOnTheObjectHearsTheAmount) {
    engine::GameObject& wreck = spawn("Wreck");
    auto* airframe = wreck.addComponent<Airframe>();
    auto* crate = wreck.addComponent<Crate>();
    // Both components sit on one object, and neither uses up the blow: the crate adds up 50 + 25 =
    // 75 while the airframe notes each one.
    applyHit(wreck, 50.f, nullptr);
    applyHit(wreck, 25.f, nullptr);
    EXPECT_EQ(airframe->blows, (std::vector<float>{50.f, 25.f}));
    EXPECT_FLOAT_EQ(crate->taken, 75.f);
}

TEST_F(ShooterDamageTest, AKillDealsWhatIsLeftOrEnoughWhenUntold) {
    struct Case {
        const char* name;
        const char* type;
        float hitPoints; // set on the receiver when it keeps them
        float expected;
    };
    const std::vector<Case> cases = {
        {"an enemy's hit points left", "EnemyCharacter", 35.f, 35.f},
        {"the player's", "PlayerCharacter", 12.5f, 12.5f},
        {"a registered hitPoints", "Airframe", 80.f, 80.f},
        {"at 0 and not dead: a token blow, since 0 is ignored", "EnemyCharacter", 0.f, 1.f},
        {"no hit points told", "Crate", 0.f, shooter::kKillAmount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& o = spawn("Target");
        // Created by registered name, so only the base pointer is known; the casts below find out
        // which class it is and set its hit points. A crate matches none of them and keeps its own
        // state.
        engine::Component* r = o.addComponent(*registry.find(c.type));
        if (auto* e = dynamic_cast<shooter::EnemyCharacter*>(r))
            e->hitPoints = c.hitPoints;
        if (auto* p = dynamic_cast<shooter::PlayerCharacter*>(r))
            p->hitPoints = c.hitPoints;
        if (auto* a = dynamic_cast<Airframe*>(r))
            a->hitPoints = c.hitPoints;
        const shooter::HitTarget t = findHitTarget(o);
        // For the enemy at 0 the points were written straight to the field, so it never died. A
        // blow of 0 would be ignored and leave it alive, hence the expected 1.
        EXPECT_FLOAT_EQ(shooter::killAmount(t), c.expected);
        applyHit(o, shooter::killAmount(t), nullptr);
        // A crate never tells that it is dead, so isDead would stay false for it even after the
        // blow.
        if (c.type != std::string("Crate")) {
            EXPECT_TRUE(shooter::isDead(findHitTarget(o)));
        }
        o.destroy();
        frames(1);
    }
}

TEST_F(ShooterDamageTest, DeadAndDisabledReceiversAreToldApart) {
    shooter::EnemyCharacter& rider = enemy("Rider");
    rider.setEnabled(false);
    // Disabled and dead are separate answers: this rider takes no damage now but is still alive,
    // and takes it again once enabled.
    EXPECT_FALSE(shooter::takesDamage(findHitTarget(rider.gameObject())));
    EXPECT_FALSE(shooter::isDead(findHitTarget(rider.gameObject())));
    rider.setEnabled(true);
    EXPECT_TRUE(shooter::takesDamage(findHitTarget(rider.gameObject())));

    engine::GameObject& heli = spawn("Heli");
    auto* airframe = heli.addComponent<Airframe>();
    EXPECT_FALSE(shooter::isDead(findHitTarget(heli)));
    // wasDead describes the target before the blow. The 200 points kill the airframe, yet the
    // result is false; only the next hit finds it dead.
    EXPECT_FALSE(applyHit(heli, 200.f, nullptr).wasDead);
    EXPECT_TRUE(airframe->dead);
    EXPECT_TRUE(applyHit(heli, 5.f, nullptr).wasDead);

    engine::GameObject& crate = spawn("Crate");
    crate.addComponent<Crate>();
    EXPECT_FALSE(shooter::isDead(findHitTarget(crate))) << "a receiver that does not tell is alive";
    // An empty optional, not 0, so that an untold state cannot be mistaken for no hit points left.
    EXPECT_EQ(shooter::hitPointsOf(findHitTarget(crate)), std::nullopt);
}

TEST_F(ShooterDamageTest, AKillThroughTheEntryPointReportsAsAShotKillDoes) {
    // One enemy shot dead, one killed through the entry point: the hub hears the same of each.
    engine::GameObject& shooterObject = spawn("Player");
    shooterObject.addComponent<shooter::PlayerCharacter>();
    auto* gun = spawn("Gun").addComponent<shooter::Weapon>();
    gun->gameObject().setParent(&shooterObject);
    gun->owned = true;
    // Equal to an enemy's full hit points, so a single shot kills.
    gun->damage = 100.f;
    // The gun serves as its own camera, and the enemy at z = 10 is placed in its line of fire.
    gun->cameraObject = engine::Ref<engine::GameObject>(gun->gameObject());
    enemy("Shot", {0, 0, 10});
    EXPECT_TRUE(gun->Fire());

    shooter::EnemyCharacter& killed = enemy("Killed", {30, 0, 0});
    const shooter::HitTarget t = findHitTarget(killed.gameObject());
    EXPECT_TRUE(applyHit(killed.gameObject(), shooter::killAmount(t), nullptr).hitLivingEnemy());
    // The target died from the blow before, so the same call no longer counts as hitting a living
    // enemy.
    EXPECT_FALSE(applyHit(killed.gameObject(), shooter::killAmount(t), nullptr).hitLivingEnemy());

    // One entry per enemy in each list: the second blow on "Killed" adds nothing, and the kill by
    // entry point leaves the same death and ragdoll reports as the shot.
    EXPECT_EQ(died, (Names{"Shot", "Killed"}));
    EXPECT_EQ(ragdolls, (Names{"Shot", "Killed"}));
}

} // namespace
} // namespace kits::test
