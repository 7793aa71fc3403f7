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
