/*
 * Checks how saved preferences turn into owned guns, how the crosshair takes its colour from what
 * stands ahead, and how inverse kinematics pins a rider's limbs. The tests build their few objects
 * in code instead of loading a scene. Where a component acts on creation, its object is kept
 * inactive until the preferences and fields are in place, and switching it on runs the behaviour.
 * The crosshair and rider tests then step whole frames and read what each frame left behind.
 */
#include "engine/anim/Animator.h"
#include "engine/loop/Services.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/mission/GangstaerAtvAnimation.h"
#include "game/mission/SetGuns.h"
#include "game/mission/SetPlayerHealth.h"
#include "kits/shooter/PlayerCharacter.h"
#include "kits/shooter/Weapon.h"
#include "kits/shooter/WeaponManager.h"
#include "tests/support/DeviceRun.h"

#include <string>

namespace test {
namespace {

class LoadoutTest : public DeviceRun {
  protected:
    // The run has to be started first, because the services are installed on the engine it
    // provides. Googletest builds a new fixture for each test, so this happens once per test.
    LoadoutTest() : DeviceRun({&game::registerGameTypes}) {
        startRun();
        engine::installServices(*engine);
    }
    engine::GameObject& spawn(const std::string& name) {
        return engine->world().createObject(name);
    }
    // A rack of six slots (0 to 5) as the scene gives it: nothing owned, small magazines.
    kits::shooter::WeaponManager& rack() {
        engine::GameObject& o = spawn("Weapons");
        // Switched off before any component is added, so nothing here comes alive until loadOut
        // has added SetGuns and set its reference.
        o.setActive(false);
        auto* r = o.addComponent<kits::shooter::WeaponManager>();
        for (int slot = 0; slot <= 5; ++slot) {
            engine::GameObject& gun = spawn("Gun" + std::to_string(slot));
            gun.setParent(&o);
            auto* w = gun.addComponent<kits::shooter::Weapon>();
            w->magazineSize = 12;
            w->ammoInMagazine = 12;
            w->spareAmmo = 48;
            // The order of insertion is the slot number: the tests rely on weaponAt(3) being Gun3.
            r->weaponOrder.push_back(engine::Ref<engine::GameObject>(gun));
        }
        return *r;
    }
    // SetGuns on the rack's object, which then comes alive (its creation).
    void loadOut(kits::shooter::WeaponManager& r) {
        auto* guns = r.gameObject().addComponent<game::SetGuns>();
        guns->pw = engine::Ref<kits::shooter::WeaponManager>(r);
        r.gameObject().setActive(true);
    }
};

// Slots 3 and 0 are both marked as owned in the preferences, but only slot 3 goes from 12 and 48
// rounds to 200 and 200. Slot 0 stays unowned with its scene values.
TEST_F(LoadoutTest, SetGunsLoadsOnlyTheOwnedWeaponsAndNeverSlot0) {
    prefs.setInt("WeaponStatus_3", 1);
    prefs.setInt("WeaponStatus_0", 1);
    kits::shooter::WeaponManager& r = rack();
    loadOut(r);
    for (int slot = 0; slot <= 5; ++slot) {
        const kits::shooter::Weapon& w = *r.weaponAt(slot);
        const bool loaded = slot == 3;
        EXPECT_EQ(w.owned, loaded) << "slot " << slot;
        EXPECT_EQ(w.ammoInMagazine, loaded ? 200 : 12) << "whatever the magazine size";
        EXPECT_EQ(w.spareAmmo, loaded ? 200 : 48) << "slot " << slot;
    }
}

TEST_F(LoadoutTest, SetGunsWithNothingOwnedChangesNothing) {
    kits::shooter::WeaponManager& r = rack();
    loadOut(r);
    for (int slot = 1; slot <= 5; ++slot) {
        EXPECT_FALSE(r.weaponAt(slot)->owned);
        EXPECT_EQ(r.weaponAt(slot)->ammoInMagazine, 12);
    }
}

// The keys count from 1 and the slots from 0, so Gun1 decides slot 0. Gun2 holds 2 and leaves slot
// 1 unowned; Gun3 would be slot 2, which maxWeapon = 2 shuts out.
TEST_F(LoadoutTest, SetWeaponOwnsTheGunKeysUpToMaxWeaponWithoutAmmunition) {
    prefs.setInt("Gun1", 1);
    prefs.setInt("Gun3", 1);
    prefs.setInt("Gun2", 2); // only 1 means owned
    kits::shooter::WeaponManager& r = rack();
    engine::GameObject& o = spawn("Loadout");
    o.setActive(false);
    auto* set = o.addComponent<game::SetWeapon>();
    set->maxWeapon = 2; // Gun3 is beyond it
    // All three weapons are listed, so slot 2 stays unowned because of maxWeapon and not because
    // the list is too short.
    for (int slot = 0; slot < 3; ++slot)
        set->wB.push_back(engine::Ref<kits::shooter::Weapon>(*r.weaponAt(slot)));
    o.setActive(true);
    EXPECT_TRUE(r.weaponAt(0)->owned);
    EXPECT_FALSE(r.weaponAt(1)->owned);
    EXPECT_FALSE(r.weaponAt(2)->owned);
    // Ownership alone leaves the magazine at 12, where SetGuns would have raised it to 200.
    EXPECT_EQ(r.weaponAt(0)->ammoInMagazine, 12);
}

TEST_F(LoadoutTest, TheCrosshairIsRedOnlyOverAnEnemyWithinReach) {
    engine::GameObject& player = spawn("Player");
    auto* character = player.addComponent<kits::shooter::PlayerCharacter>();
    engine::GameObject& crosshair = spawn("Crosshair");
    auto* image = crosshair.addComponent<engine::ui::Image>();
    character->crosshairImage = engine::Ref<engine::ui::Image>(*image);
    engine::GameObject& eye = spawn("Eye"); // looks along +z
    auto* probe = eye.addComponent<game::ChangeCrossHair>();
    probe->playerCharacter = engine::Ref<kits::shooter::PlayerCharacter>(*character);
    // With a reach of 20, the targets at 10 and 19 can be detected and the one at 25 cannot.
    probe->DetectorLength = 20.f;
    engine::GameObject& target = spawn("Target");
    target.transform().setPosition({0.f, 0.f, 10.f});
    target.addComponent<engine::BoxCollider>();

    struct Case {
        const char* what;
        int layer;
        float distance;
        bool red;
    };
    // The cases run in order on the same objects, so they also show the colour going from red to
    // white and back. The wall differs from the first enemy only in layer, and the third case only
    // in distance.
    const Case cases[] = {
        {"an enemy ahead", 13, 10.f, true},
        {"a wall ahead", 0, 10.f, false},
        {"an enemy beyond the detector's length", 13, 25.f, false},
        {"an enemy in reach again", 13, 19.f, true},
    };
    for (const Case& c : cases) {
        target.setLayer(c.layer);
        target.transform().setPosition({0.f, 0.f, c.distance});
        engine->frame();
        EXPECT_EQ(probe->isEnemyDetected, c.red) << c.what;
        const engine::Color white{1.f, 1.f, 1.f, 1.f}, red{1.f, 0.f, 0.f, 1.f};
        EXPECT_EQ(image->color, c.red ? red : white) << c.what;
    }
}

TEST_F(LoadoutTest, TheAtvRiderIsPinnedToTheHandlebarsAndFootrests) {
    using engine::anim::AvatarIKGoal;
    engine::GameObject& rider = spawn("Rider");
    rider.setActive(false);
    auto* animator = rider.addComponent<engine::anim::Animator>();
    auto* atv = rider.addComponent<game::GangstaerAtvAnimation>();
    engine::GameObject& bar = spawn("LeftGrip");
    bar.transform().setPosition({-0.4f, 1.f, 0.6f});
    // Only the left hand gets a point. The other three stay unset, to show that a missing point is
    // tolerated.
    atv->IKPoints.leftHand = engine::Ref<engine::GameObject>(bar);
    rider.setActive(true);
    // A weight of 0.3 is neither off nor fully pinned, so a component that touched this goal while
    // ik is off would be noticed.
    animator->setIKPositionWeight(AvatarIKGoal::LeftFoot, 0.3f);

    engine->frame();
    EXPECT_EQ(animator->ikPositionWeight(AvatarIKGoal::RightHand), 0.f);
    EXPECT_EQ(animator->ikPositionWeight(AvatarIKGoal::LeftFoot), 0.3f)
        << "with ik off the other goals keep what the animator gives them";

    // Once ik is on, all four goals get full weight, including those without a point; only their
    // positions are left alone.
    atv->ikActive = true;
    engine->frame();
    for (AvatarIKGoal g : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot,
                           AvatarIKGoal::LeftFoot}) {
        EXPECT_EQ(animator->ikPositionWeight(g), 1.f);
        EXPECT_EQ(animator->ikRotationWeight(g), 1.f);
    }
    EXPECT_EQ(animator->ikPosition(AvatarIKGoal::LeftHand), engine::Vec3(-0.4f, 1.f, 0.6f));
    EXPECT_EQ(animator->ikPosition(AvatarIKGoal::RightHand), engine::Vec3(0.f))
        << "an unset point leaves its goal where it was";
}

} // namespace
} // namespace test
