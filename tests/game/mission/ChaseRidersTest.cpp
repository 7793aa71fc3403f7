// The riders of every chase vehicle of the gameplay scene can be shot once they are out: a
// player standing round the stopped vehicle, aiming at a rider, hits that rider (not the
// vehicle's body) from a fair share of the places round it.

#include "engine/loop/Engine.h"
#include "engine/loop/Services.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/GameTypes.h"
#include "game/level/LevelData.h"
#include "game/mission/CheckDistance.h"
#include "kits/KitTypes.h"
#include "kits/shooter/EnemyCharacter.h"
#include "kits/shooter/Weapon.h"
#include "tests/support/DeviceRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace test {
namespace {

using engine::GameObject;
using engine::Vec3;

constexpr int kStands = 16;           // places round the vehicle, evenly spread
constexpr float kStandDistance = 7.f; // metres from the vehicle's centre
constexpr float kEyeHeight = 1.6f;
constexpr int kFairShare = 4; // a quarter of the ring at least
// Open ground on the square, away from the tower and the parked vehicles.
const Vec3 kOpenGround{35.f, -58.32f, 55.f};

class ChaseRidersTest : public DeviceRun {
  protected:
    ChaseRidersTest() : DeviceRun({&kits::registerKitTypes, &game::registerGameTypes}) {
        startRun();
        engine::installServices(*engine);
        engine->world().setSceneBuilder(loader.builder());
        const auto error = engine->world().loadFileNow("scenes/6_gameplay.json", 6);
        EXPECT_FALSE(error.has_value()) << *error;
        gun = &engine->world().createObject("TestGun");
        weapon = gun->addComponent<kits::shooter::Weapon>();
        weapon->owned = true;
        weapon->cameraObject = engine::Ref<GameObject>(*gun);
    }
    ~ChaseRidersTest() override { engine->shutdown(); }

    static std::string pathOf(const GameObject& o) {
        std::string path;
        for (const engine::Transform* t = &o.transform(); t; t = t->parent())
            path = "/" + t->gameObject().name() + path;
        return path;
    }
    static GameObject* levelOf(GameObject& o) {
        for (engine::Transform* t = &o.transform(); t; t = t->parent())
            if (t->gameObject().getComponent<game::LevelData>())
                return &t->gameObject();
        return nullptr;
    }

    // From how many stands round the vehicle a shot aimed at the rider's chest hurts him.
    int standsThatHit(GameObject& vehicle, GameObject& rider) {
        int hits = 0;
        auto* body = rider.getComponent<kits::shooter::EnemyCharacter>();
        for (int i = 0; i < kStands; ++i) {
            const float angle = 2.f * 3.14159265f * static_cast<float>(i) / kStands;
            const Vec3 stand = vehicle.transform().position() +
                               Vec3{std::sin(angle), 0.f, std::cos(angle)} * kStandDistance +
                               Vec3{0.f, kEyeHeight, 0.f};
            gun->transform().setPosition(stand);
            gun->transform().lookAt(rider.transform().position() + Vec3{0.f, 0.9f, 0.f});
            body->hitPoints = 100.f;
            weapon->ammoInMagazine = 1;
            if (weapon->Fire() && body->hitPoints < 100.f)
                ++hits;
        }
        body->hitPoints = 100.f;
        return hits;
    }

    engine::SceneLoader loader{registry, std::string(PURSUIT_TEST_DATA) + "/../../content"};
    GameObject* gun = nullptr;
    kits::shooter::Weapon* weapon = nullptr;
};

TEST_F(ChaseRidersTest, EveryRiderOfEveryChaseCanBeShotFromRoundHisVehicle) {
    std::vector<GameObject*> vehicles;
    engine->world().forEachObject([&vehicles](GameObject& o) {
        if (auto* chase = o.getComponent<game::CheckDistance>(); chase && !chase->isHelicopter)
            if (GameObject* riders = o.find("Gangsters"); riders && riders->childCount() > 0)
                vehicles.push_back(&o);
        return true;
    });
    ASSERT_GE(vehicles.size(), 7u); // the seven chases have riders

    std::vector<std::string> hidden;
    for (GameObject* vehicle : vehicles) {
        GameObject* level = levelOf(*vehicle);
        ASSERT_NE(level, nullptr) << pathOf(*vehicle);
        level->setActive(true);
        vehicle->transform().setPosition(kOpenGround);
        vehicle->transform().setEulerAngles({0.f, 0.f, 0.f});
        GameObject* riders = vehicle->find("Gangsters");
        for (std::size_t i = 0; i < riders->childCount(); ++i) {
            GameObject* rider = riders->child(i);
            rider->setActive(true);
            rider->getComponent<kits::shooter::EnemyCharacter>()->setEnabled(true);
        }
        for (std::size_t i = 0; i < riders->childCount(); ++i) {
            GameObject* rider = riders->child(i);
            const int hits = standsThatHit(*vehicle, *rider);
            if (hits < kFairShare)
                hidden.push_back(pathOf(*rider) + " hit from " + std::to_string(hits) + " of " +
                                 std::to_string(kStands));
        }
        level->setActive(false);
    }
    for (const std::string& h : hidden)
        ADD_FAILURE() << h;
}

} // namespace
} // namespace test
