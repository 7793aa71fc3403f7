/*
 * Fires a gun held by a player at the origin and checks who is hurt, what the shot returns and how
 * many cartridges it costs; it also checks which slot a weapon rack equips. Targets stand along
 * +z, the way the player looks, and Fire() is called directly, so most shots need no frames. Racks
 * do need one, since a rack picks its slot on its first frame from the level flag and the stored
 * preference. Tests that loop over cases share one fixture, so where a pass spawns objects it
 * destroys them and runs a frame before the next.
 */
#include "kits/shooter/Weapon.h"
#include "engine/meta/TypeBuilder.h"
#include "kits/shooter/Damageable.h"
#include "kits/shooter/WeaponManager.h"
#include "tests/kits/shooter/ShooterFixture.h"

#include <optional>

namespace kits::test {
namespace {

using shooter::Weapon;
using shooter::WeaponManager;

// Stands in for a civilian: anything with a death sequence hears a shot.
class DeathSequenceProbe : public engine::Component, public shooter::Damageable {
  public:
    // Left empty because the test reads the probe through its pointer and needs no registered
    // members.
    static void describe(engine::meta::TypeBuilder<DeathSequenceProbe>&) {}
    Reaction reaction() const override { return Reaction::DeathSequence; }
    // The damage is ignored; only the number of hits received counts.
    void takeHit(float) override { ++plays; }
    int plays = 0;
};

class ShooterWeaponTest : public ShooterFixture {
  protected:
    // A player at the origin looking along +z, holding one owned, loaded gun.
    ShooterWeaponTest() : shooterPlayer(player()) {
        engine::GameObject& camera = spawn("Camera");
        camera.setParent(&shooterPlayer.gameObject());
        engine::GameObject& gunObject = spawn("Gun");
        gunObject.setParent(&camera);
        gun = gunObject.addComponent<Weapon>();
        gun->owned = true;
        gun->cameraObject = engine::Ref<engine::GameObject>(camera);
        // 40 damage takes a target from 100 to 60, so the third hit kills. The range of 50 falls
        // between the targets at 49 and 60 in the cases below.
        gun->damage = 40.f;
        gun->range = 50.f;
    }

    // A rack of `slots` weapon objects, none owned; the rack starts on the next frame.
    WeaponManager& rack(int slots, bool sniper) {
        engine::GameObject& o = spawn("Weapons");
        auto* manager = o.addComponent<WeaponManager>();
        for (int i = 0; i < slots; ++i) {
            engine::GameObject& w = spawn("Weapon" + std::to_string(i));
            w.setParent(&o);
            w.addComponent<Weapon>();
            // The order of adding is the slot number: Weapon0 is slot 0.
            manager->weaponOrder.emplace_back(w);
        }
        // Has to be set before the caller runs a frame, because the rack chooses its slot when it
        // starts.
        manager->isSniperLevel = sniper;
        return *manager;
    }

    shooter::PlayerCharacter& shooterPlayer;
    Weapon* gun = nullptr;
};

TEST_F(ShooterWeaponTest, TheRackEquipsTheSniperSlotOrTheStoredOne) {
    struct Case {
        const char* name;
        bool sniper;
        std::optional<int> stored;
        int expected;
    };
    const std::vector<Case> cases = {
        {"sniper level takes slot 6 whatever is stored", true, 3, 6},
        {"sniper level without a stored slot", true, std::nullopt, 6},
        {"the stored slot", false, 4, 4},
        {"nothing stored: slot 1", false, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preferences outlive each pass; without this the last case would find the 4 stored by
        // the one before it instead of nothing.
        prefs.deleteKey("CurrentWeapon_Index");
        if (c.stored)
            prefs.setInt("CurrentWeapon_Index", *c.stored);
        WeaponManager& manager = rack(8, c.sniper);
        frames(1);
        EXPECT_EQ(manager.currentWeapon, c.expected);
        for (int slot = 0; slot < 8; ++slot) {
            SCOPED_TRACE(slot);
            // No weapon in the rack starts out owned, so equipping a slot is what grants
            // ownership, and to that slot alone.
            EXPECT_EQ(manager.weaponAt(slot)->owned, slot == c.expected);
            EXPECT_EQ(manager.weaponOrder[static_cast<std::size_t>(slot)]->activeSelf(),
                      slot == c.expected);
        }
        EXPECT_EQ(manager.current(), manager.weaponAt(c.expected));
        manager.gameObject().destroy();
        frames(1);
    }
}

TEST_F(ShooterWeaponTest, ASlotOutsideTheRackSelectsNothing) {
    prefs.setInt("CurrentWeapon_Index", 9);
    WeaponManager& manager = rack(3, false);
    frames(1);
    // A stored index past the end leaves no weapon in hand; the rack does not fall back to slot 1,
    // which it takes when nothing is stored.
    EXPECT_EQ(manager.current(), nullptr);
    EXPECT_TRUE(logged("no weapon in slot 9"));
    EXPECT_FALSE(manager.SelectWeapon(-1));
    // Slot 2 is the last of the three, and the earlier failures do not stop a valid choice.
    EXPECT_TRUE(manager.SelectWeapon(2));
    EXPECT_TRUE(manager.weaponAt(2)->owned);
    EXPECT_FALSE(manager.weaponAt(1)->owned);
}

TEST_F(ShooterWeaponTest, AShotHitsTheEnemyInFrontOnly) {
    struct Case {
        const char* name;
        engine::Vec3 enemyAt;
        bool wall;
        bool hit;
    };
    const std::vector<Case> cases = {
        {"in front", {0, 0, 10}, false, true},
        {"just within range", {0, 0, 49}, false, true},
        {"past the range", {0, 0, 60}, false, false},
        {"behind the shooter", {0, 0, -10}, false, false},
        {"off to the side", {5, 0, 10}, false, false},
        {"behind a solid wall", {0, 0, 10}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shooter::EnemyCharacter& target = enemy("Target", c.enemyAt);
        engine::GameObject* wall = nullptr;
        if (c.wall) {
            wall = &spawn("Wall", {0, 0, 5});
            box(*wall, {10, 10, 1});
        }
        // Read afresh for each case, since the same gun fires in all six and its magazine keeps
        // draining.
        const int before = gun->ammoInMagazine;
        EXPECT_EQ(gun->Fire(), c.hit);
        EXPECT_EQ(gun->ammoInMagazine, before - 1) << "a miss spends a cartridge too";
        EXPECT_FLOAT_EQ(target.hitPoints, c.hit ? 60.f : 100.f);
        // Each case needs the line of fire to itself: a target or wall left over could take the
        // next shot.
        target.gameObject().destroy();
        if (wall)
            wall->destroy();
        frames(1);
    }
}

TEST_F(ShooterWeaponTest, AShotOnALimbDamagesTheCharacterAndKillsItInTime) {
    shooter::EnemyCharacter& target = enemy("Target", {0, 0, 30});
    // With the body's own collider off, only the chest box can be struck, so the damage has to
    // find its way from the child object to the character on its parent.
    target.gameObject().getComponent<engine::BoxCollider>()->setEnabled(false);
    engine::GameObject& chest = spawn("Chest", {0, 0, 20});
    chest.setParent(&target.gameObject());
    box(chest);
    // Three hits of 40 take the hit points from 100 to 60 to 20 and then past zero, so the third
    // one kills.
    EXPECT_TRUE(gun->Fire());
    EXPECT_TRUE(gun->Fire());
    EXPECT_TRUE(gun->Fire());
    EXPECT_TRUE(target.dead);
    EXPECT_EQ(died, (std::vector<std::string>{"Target"}));
    EXPECT_EQ(ragdolls, (std::vector<std::string>{"Target"}));
    // The body still stops bullets, but a dead enemy is no longer a hit.
    EXPECT_FALSE(gun->Fire());
    // Shooting the body again must not report the death a second time.
    EXPECT_EQ(died.size(), 1u);
}

TEST_F(ShooterWeaponTest, AmmunitionIsSpentAndReloadedFromTheSpareCartridges) {
    struct Case {
        const char* name;
        int magazine, spare, size, shots;
        int firedExpected, magazineAfterReload, spareAfterReload;
    };
    // In the first case 3 shots leave 2 of 5, and the reload moves 28 from the spares: 30 loaded,
    // 72 spare. In the second the magazine is empty after 2 of the 5 shots, and all 10 spares go
    // in. In the last, 199 is already above the size of 30, so the reload neither trims the
    // magazine nor touches the spares.
    const std::vector<Case> cases = {
        {"plenty spare", 5, 100, 30, 3, 3, 30, 72},
        {"runs dry", 2, 10, 30, 5, 2, 10, 0},
        {"spare short of a full magazine", 0, 7, 30, 1, 0, 7, 0},
        {"loadout above the magazine size is kept", 200, 200, 30, 1, 1, 199, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gun->ammoInMagazine = c.magazine;
        gun->spareAmmo = c.spare;
        gun->magazineSize = c.size;
        int fired = 0;
        for (int i = 0; i < c.shots; ++i) {
            const int before = gun->ammoInMagazine;
            gun->Fire();
            // Shots are counted by the drop in ammunition because no target stands here, so Fire()
            // returns false whether or not a cartridge was spent.
            fired += before - gun->ammoInMagazine;
        }
        EXPECT_EQ(fired, c.firedExpected);
        gun->Reload();
        EXPECT_EQ(gun->ammoInMagazine, c.magazineAfterReload);
        EXPECT_EQ(gun->spareAmmo, c.spareAfterReload);
    }
}

TEST_F(ShooterWeaponTest, AShotCivilianPlaysItsDeathSequence) {
    registry.add<DeathSequenceProbe>("DeathSequenceProbe");
    // A walker's body is a trigger in the city (a car runs it down by entering it); a shot
    // must fell it all the same.
    for (const bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "a trigger body" : "a solid body");
        engine::GameObject& civilian = spawn("Civilian", {0, 0, 10});
        box(civilian).isTrigger = trigger;
        auto* probe = civilian.addComponent<DeathSequenceProbe>();
        // The result tells only whether an enemy was hit, so it is false even though the probe
        // takes the hit.
        EXPECT_FALSE(gun->Fire()) << "not an enemy";
        EXPECT_EQ(probe->plays, 1);
        EXPECT_FALSE(logged("has no receiver"));
        civilian.destroy();
        frames(1);
    }
}

TEST_F(ShooterWeaponTest, AShotPassesThroughAZoneToTheEnemyBehindIt) {
    engine::GameObject& zone = spawn("Zone", {0, 0, 5});
    // A trigger alone does not decide whether a shot stops: the civilian's trigger body above
    // takes the hit, while this zone has nothing on it that can be hurt and lets the shot through.
    box(zone, {10, 10, 2}).isTrigger = true;
    shooter::EnemyCharacter& target = enemy("Target", {0, 0, 10});
    EXPECT_TRUE(gun->Fire());
    EXPECT_FLOAT_EQ(target.hitPoints, 60.f);
}

TEST_F(ShooterWeaponTest, AGunThePlayerDoesNotOwnDoesNotFire) {
    shooter::EnemyCharacter& target = enemy("Target", {0, 0, 10});
    gun->owned = false;
    const int before = gun->ammoInMagazine;
    EXPECT_FALSE(gun->Fire());
    // An unowned gun refuses before spending anything, unlike a miss, which costs a cartridge.
    EXPECT_EQ(gun->ammoInMagazine, before);
    EXPECT_FLOAT_EQ(target.hitPoints, 100.f);
}

} // namespace
} // namespace kits::test
