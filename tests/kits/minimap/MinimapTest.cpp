// The minimap following its target, and markers hidden, shown and removed.
#include "kits/minimap/Minimap.h"
#include "tests/kits/vehicles/VehicleFixture.h"

#include <algorithm>

namespace {

using engine::Vec3;
using kits::minimap::Minimap;
using kits::minimap::MinimapMarker;

using MinimapTest = kits::test::VehicleFixture;

// Compares pointers, not names, and ignores the position in the list.
bool listed(const std::vector<MinimapMarker*>& list, const MinimapMarker* m) {
    return std::find(list.begin(), list.end(), m) != list.end();
}

TEST_F(MinimapTest, FollowsItsTargetOverTheGroundKeepingItsHeight) {
    auto* map = spawn("MinimapCamera", Vec3(0.f, 80.f, 0.f)).addComponent<Minimap>();
    frames(1);
    EXPECT_EQ(map->transform().position(), Vec3(0.f, 80.f, 0.f)); // nothing to follow yet

    engine::GameObject& player = spawn("Player", Vec3(12.f, 3.f, -4.f));
    map->target = &player;
    frames(1);
    // x and z come from the player while y stays at the camera's own 80, not the player's 3.
    EXPECT_EQ(map->transform().position(), Vec3(12.f, 80.f, -4.f));
    player.transform().setPosition(Vec3(-5.f, 1.f, 9.f));
    frames(1);
    EXPECT_EQ(map->transform().position(), Vec3(-5.f, 80.f, 9.f));
}

TEST_F(MinimapTest, MarkersHideShowAndRemoveByName) {
    auto* map = spawn("MinimapCamera").addComponent<Minimap>();
    auto* enemy = spawn("EnemyCar").addComponent<MinimapMarker>();
    engine::GameObject& busObject = spawn("Bus");
    auto* bus = busObject.addComponent<MinimapMarker>();
    engine::GameObject& parked = spawn("Parked");
    auto* offMap = parked.addComponent<MinimapMarker>();
    // Switched off before the first query, so its marker exists but is left out of markers() until
    // the object is active again.
    parked.setActive(false);

    EXPECT_EQ(map->markers(), (std::vector<MinimapMarker*>{enemy, bus}));

    ASSERT_TRUE(call(*enemy, "Hide").ok);
    EXPECT_TRUE(enemy->hidden());
    // Hiding affects visibleMarkers() only; a hidden marker still counts among markers().
    EXPECT_TRUE(listed(map->markers(), enemy));
    EXPECT_FALSE(listed(map->visibleMarkers(), enemy));
    ASSERT_TRUE(call(*enemy, "Show").ok);
    EXPECT_TRUE(listed(map->visibleMarkers(), enemy));

    ASSERT_TRUE(call(*bus, "Remove").ok);
    EXPECT_EQ(map->markers(),
              (std::vector<MinimapMarker*>{enemy})); // gone at once, not at frame end
    // The removed component itself goes only once a frame has run, which is why getComponent is
    // checked after it and the list before it.
    frames(1);
    EXPECT_EQ(busObject.getComponent<MinimapMarker>(), nullptr);
    EXPECT_EQ(map->markers(), (std::vector<MinimapMarker*>{enemy}));

    parked.setActive(true);
    EXPECT_TRUE(listed(map->markers(), offMap));
    const engine::meta::FieldInfo* count = map->type()->field("markerCount");
    ASSERT_NE(count, nullptr);
    // The two are the enemy and the parked car; the removed bus no longer counts.
    EXPECT_TRUE(engine::meta::valuesEqual(count->get(static_cast<engine::Component*>(map)),
                                          engine::meta::Value(2)));
}

} // namespace

// A marker within the map's reach shows where it is; one beyond it sits on the map's edge in
// its direction, so a far target is still on the map.
TEST_F(MinimapTest, AFarMarkerSitsOnTheMapsEdgeTowardIt) {
    auto* map = spawn("MinimapCamera").addComponent<Minimap>();
    map->range = 80.f;
    const Vec3 centre{10.f, 0.f, 20.f};
    struct Case {
        Vec3 at;
        engine::Vec2 shown;
    };
    const Case cases[] = {
        {{40.f, 5.f, 60.f}, {30.f, 40.f}},     // inside: as it is
        {{90.f, 0.f, 20.f}, {80.f, 0.f}},      // on the edge
        {{210.f, 0.f, 120.f}, {80.f, 40.f}},   // beyond to the east: on the east edge
        {{10.f, 0.f, -380.f}, {0.f, -80.f}},   // far south
        {{-150.f, 0.f, 180.f}, {-80.f, 80.f}}, // the corner, along the diagonal
    };
    for (const Case& c : cases) {
        auto* marker = spawn("Target", c.at).addComponent<MinimapMarker>();
        const engine::Vec2 shown = map->mapOffset(*marker, centre);
        EXPECT_NEAR(shown.x, c.shown.x, 1e-4f) << c.at.x << ", " << c.at.z;
        EXPECT_NEAR(shown.y, c.shown.y, 1e-4f) << c.at.x << ", " << c.at.z;
    }
}
