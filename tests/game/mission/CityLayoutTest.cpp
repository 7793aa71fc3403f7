// Every level of the gameplay scene laid out on the city: its spawn points, zones, bays, mission
// objects and the points of their routes and paths stand clear of the city's buildings, and
// every leg of a route or path (from where its mover starts) runs along open street, under
// roofs high enough and over decks, never through a wall (RouteCheck).

#include "engine/loop/Engine.h"
#include "engine/loop/Services.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Queries.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/GameTypes.h"
#include "game/level/LevelData.h"
#include "game/level/PlayerTrigger.h"
#include "game/mission/StartEnemy.h"
#include "game/mission/VehicleParking_Handler.h"
#include "kits/KitTypes.h"
#include "kits/path/PathMover.h"
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/RoadGraph.h"
#include "tests/game/mission/RouteCheck.h"
#include "tests/support/DeviceRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

using engine::GameObject;
using engine::Vec3;

class CityLayoutTest : public DeviceRun {
  protected:
    CityLayoutTest() : DeviceRun({&kits::registerKitTypes, &game::registerGameTypes}) {
        startRun();
        engine::installServices(*engine);
        engine->world().setSceneBuilder(loader.builder());
        const auto error = engine->world().loadFileNow("scenes/6_gameplay.json", 6);
        EXPECT_FALSE(error.has_value()) << *error;
        const GameObject* city = engine->world().findByPath("/City");
        EXPECT_NE(city, nullptr);
        if (city)
            for (const engine::Collider* c : city->getComponentsInChildren<engine::Collider>(true))
                if (!c->isTrigger)
                    check.solids.push_back(c->worldShape());
    }

    static std::string pathOf(const GameObject& o) {
        std::string path;
        for (const engine::Transform* t = &o.transform(); t; t = t->parent())
            path = "/" + t->gameObject().name() + path;
        return path;
    }
    static bool isGroup(const GameObject& o) {
        return o.getComponent<game::LevelData>() || (o.childCount() > 0 && o.components().empty());
    }
    // Within the city's streets, the docks' quay and the north bank road.
    static bool onTheMap(Vec3 p) {
        return p.x >= -170.f && p.x <= 170.f && p.z >= -194.f && p.z <= 238.f;
    }
    template <class Mover>
    void checkRoute(const GameObject& o, const Mover& mover, const Body& body,
                    std::vector<std::string>& faults) const {
        std::vector<Vec3> points{o.transform().position()};
        for (const auto& w : mover.waypoints)
            if (const GameObject* p = w.get())
                points.push_back(p->transform().position());
        if (mover.loop && points.size() > 2)
            points.push_back(points[1]);
        for (std::size_t i = 1; i < points.size(); ++i) {
            Vec3 at{0.f};
            if (!check.legClear(points[i - 1], points[i], body, &at))
                faults.push_back(pathOf(o) + " leg " + std::to_string(i) + " blocked at (" +
                                 std::to_string(at.x) + ", " + std::to_string(at.z) + ")");
        }
    }

    engine::SceneLoader loader{registry, std::string(PURSUIT_TEST_DATA) + "/../../content"};
    RouteCheck check;
};

TEST_F(CityLayoutTest, EveryLevelObjectAndRouteStandsClearOfTheBuildings) {
    ASSERT_GT(check.solids.size(), 100u) << "the city's buildings are missing";
    const GameObject* chapters = engine->world().findByPath("/Chapters");
    ASSERT_NE(chapters, nullptr);
    std::vector<std::string> faults;
    std::size_t checked = 0;
    chapters->visitSubtree(true, [&](const GameObject& o) {
        if (engine::ui::canvasOf(o))
            return true; // screen panels have no place in the city
        if (isGroup(o))
            return true; // a level or a group: its position is no place of its own
        ++checked;
        const Vec3 p = o.transform().position();
        const auto* driver = o.getComponent<kits::vehicles::AIDriver>();
        if (!onTheMap(p))
            faults.push_back(pathOf(o) + " off the map");
        else if (!check.clear(p, driver ? kVehicle : kWalker))
            faults.push_back(pathOf(o) + " at (" + std::to_string(p.x) + ", " +
                             std::to_string(p.y) + ", " + std::to_string(p.z) + ")");
        // Vehicles keep a metre of road either side, walkers a little less.
        if (driver)
            checkRoute(o, *driver, kVehicle, faults);
        if (const auto* walker = o.getComponent<kits::path::PathMover>())
            checkRoute(o, *walker, kWalker, faults);
        return true;
    });
    EXPECT_GT(checked, 500u);
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

// Free play starts the player, and offers its car and bike, under open sky: not under the
// tower's platform or on a landmark, where the vehicle would come up under a roof.
TEST_F(CityLayoutTest, FreePlayStartsAndOffersItsVehiclesOnOpenGround) {
    const GameObject* free = engine->world().findByPath("/Chapters/Chapter3/Level1");
    ASSERT_NE(free, nullptr);
    std::vector<const GameObject*> places;
    if (const auto* level = free->getComponent<game::LevelData>(); level && level->SpawnPoint)
        places.push_back(level->SpawnPoint.get());
    free->visitSubtree(true, [&](const GameObject& o) {
        if (o.getComponent<game::PlayerTrigger>())
            places.push_back(&o);
        return true;
    });
    ASSERT_EQ(places.size(), 3u); // the start, the car zone and the bike zone
    for (const GameObject* place : places) {
        const Vec3 p = place->transform().position();
        EXPECT_TRUE(check.clear(p, kVehicle)) << pathOf(*place);
        EXPECT_FALSE(engine::physics::raycast(p + Vec3{0.f, 0.5f, 0.f}, {0.f, 1.f, 0.f}, 60.f))
            << pathOf(*place) << " lies under a roof";
    }
}

// Every road point and every lane between two of them leaves a car a metre clear of the
// buildings: the routes of drivers and walkers start and end on them.
TEST_F(CityLayoutTest, EveryRoadPointAndLaneIsClearOfTheBuildings) {
    const GameObject* roads = engine->world().findByPath("/City/Roads");
    ASSERT_NE(roads, nullptr);
    const auto* graph = roads->getComponent<kits::vehicles::RoadGraph>();
    ASSERT_NE(graph, nullptr);
    // On the ground, wherever the graph's object stands.
    const auto world = [&](std::size_t i) {
        Vec3 p = roads->transform().transformPoint(graph->points[i]);
        p.y = -58.32f;
        return p;
    };
    for (std::size_t i = 0; i < graph->points.size(); ++i)
        EXPECT_TRUE(check.clear(world(i), kVehicle)) << "road point " << i;
    for (const kits::vehicles::RoadLane& lane : graph->lanes) {
        Vec3 at{0.f};
        EXPECT_TRUE(check.legClear(world(static_cast<std::size_t>(lane.from)),
                                   world(static_cast<std::size_t>(lane.to)), kVehicle, &at))
            << "lane " << lane.from << " to " << lane.to << " blocked at (" << at.x << ", " << at.z
            << ")";
    }
}

// A level's bays come one at a time: only the first is on at the start, each names the next
// (and where the next stage starts), and the last one ends the level.
TEST_F(CityLayoutTest, EveryParkingLevelSwitchesItsBaysOnInOrder) {
    const GameObject* chapters = engine->world().findByPath("/Chapters");
    ASSERT_NE(chapters, nullptr);
    int levels = 0;
    for (const auto& chapter : chapters->children())
        for (const auto& level : chapter->children()) {
            std::vector<const game::VehicleParking_Handler*> bays;
            for (const auto* bay :
                 level->getComponentsInChildren<game::VehicleParking_Handler>(true))
                if (!bay->isAI)
                    bays.push_back(bay);
            if (bays.empty())
                continue;
            ++levels;
            const std::string name = pathOf(*level);
            for (std::size_t i = 0; i < bays.size(); ++i) {
                const GameObject* bay = bays[i]->gameObject().parent();
                ASSERT_NE(bay, nullptr);
                EXPECT_EQ(bay->activeSelf(), i == 0) << name << " bay " << i + 1;
                const bool last = i + 1 == bays.size();
                EXPECT_EQ(bays[i]->isFinal, last) << name << " bay " << i + 1;
                if (last) {
                    EXPECT_FALSE(bays[i]->nextBay) << name;
                    continue;
                }
                EXPECT_EQ(bays[i]->nextBay.get(), bays[i + 1]->gameObject().parent())
                    << name << " bay " << i + 1;
                EXPECT_TRUE(bays[i]->nextSpawnPoint) << name << " bay " << i + 1;
            }
        }
    EXPECT_EQ(levels, 4);
}

// A hold-out's attackers come for the player from the start: its enemy group hunts once the
// player is within 50 units of the group's own position (StartEnemy), and the player starts
// at the spawn point. (A group left at height 0, 58 m above the street, would never hunt.)
TEST_F(CityLayoutTest, EveryHoldOutsAttackersHuntFromThePlayersArrival) {
    const std::string holdOuts[] = {"/Chapters/Chapter2/Level3", "/Chapters/Chapter2/Level6",
                                    "/Chapters/Chapter2/Level9"};
    for (const std::string& path : holdOuts) {
        const GameObject* level = engine->world().findByPath(path);
        ASSERT_NE(level, nullptr) << path;
        const auto* data = level->getComponent<game::LevelData>();
        ASSERT_TRUE(data && data->isUnlimitedKills && data->AIEnemies && data->SpawnPoint) << path;
        const auto* group = data->AIEnemies->getComponent<game::StartEnemy>();
        ASSERT_NE(group, nullptr) << path;
        EXPECT_LT(engine::math::distance(group->transform().position(),
                                         data->SpawnPoint->transform().position()),
                  50.f)
            << path;
        EXPECT_GE(data->AIEnemies->childCount(), static_cast<std::size_t>(data->Objective))
            << path << ": enough attackers to reach the target";
    }
}

} // namespace
} // namespace test
