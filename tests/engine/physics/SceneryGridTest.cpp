// The scenery's grid changed one item at a time: whatever was inserted, moved, grown into a
// floor, shrunk back or removed, a query finds what looking at every item would, each once; and
// a move rewrites only the cells the item left and entered.
#include "engine/physics/SceneryGrid.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace engine::physics {
namespace {

Aabb boxAt(Vec3 c, Vec3 half) {
    return {c - half, c + half};
}

// What a query over every item finds.
std::set<std::uint32_t> overlappingByHand(const std::map<std::uint32_t, Aabb>& items,
                                          const Aabb& bounds) {
    std::set<std::uint32_t> out;
    for (const auto& [item, b] : items)
        if (b.overlaps(bounds))
            out.insert(item);
    return out;
}

// The items whose bound a ray crosses (x and z only, as the grid walks the ground plane).
std::set<std::uint32_t> crossedByHand(const std::map<std::uint32_t, Aabb>& items, Vec3 origin,
                                      Vec3 direction, float reach) {
    std::set<std::uint32_t> out;
    for (const auto& [item, b] : items) {
        Aabb flat = b;
        flat.min.y = origin.y - 1.f;
        flat.max.y = origin.y + 1.f;
        if (rayMayHit(flat, origin, direction, reach))
            out.insert(item);
    }
    return out;
}

struct Change {
    const char* name;
    // What happens to one item in ten: a new bound, or none to take it out.
    std::optional<Aabb> (*to)(const Aabb& was, Random& random);
};

const Change kChanges[] = {
    {"nudged within its cells",
     [](const Aabb& b, Random&) -> std::optional<Aabb> {
         return Aabb{b.min + Vec3(0.01f, 0, 0), b.max + Vec3(0.01f, 0, 0)};
     }},
    {"moved across town",
     [](const Aabb& b, Random& r) -> std::optional<Aabb> {
         const Vec3 d(r.range(-80.f, 80.f), 0, r.range(-80.f, 80.f));
         return Aabb{b.min + d, b.max + d};
     }},
    {"grown into a floor",
     [](const Aabb& b, Random&) -> std::optional<Aabb> {
         return Aabb{b.min - Vec3(60, 0, 60), b.max + Vec3(60, 0, 60)};
     }},
    {"shrunk to a post",
     [](const Aabb& b, Random&) -> std::optional<Aabb> {
         const Vec3 c = (b.min + b.max) * 0.5f;
         return boxAt(c, Vec3(0.05f));
     }},
    {"taken out", [](const Aabb&, Random&) -> std::optional<Aabb> { return std::nullopt; }},
};

TEST(PhysicsSceneryGrid, QueriesFindWhatLookingAtEveryItemFindsAfterEachKindOfChange) {
    SceneryGrid grid;
    std::map<std::uint32_t, Aabb> items;
    Random random(5);
    auto randomBox = [&random] {
        return boxAt({random.range(-100.f, 100.f), 0, random.range(-100.f, 100.f)},
                     {random.range(0.5f, 6.f), 5.f, random.range(0.5f, 6.f)});
    };
    for (std::uint32_t i = 0; i < 400; ++i)
        grid.insert(i, items[i] = randomBox());
    grid.rechooseCells();
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        for (auto it = items.begin(); it != items.end();) {
            if (random.range(0.f, 1.f) >= 0.1f) {
                ++it;
                continue;
            }
            const std::optional<Aabb> now = change.to(it->second, random);
            if (now) {
                grid.move(it->first, *now);
                it++->second = *now;
            } else {
                grid.remove(it->first);
                it = items.erase(it);
            }
        }
        // Items put back in freed numbers, as the physics reuses its slots.
        for (std::uint32_t i = 0; i < 400; ++i)
            if (!items.count(i) && random.range(0.f, 1.f) < 0.3f)
                grid.insert(i, items[i] = randomBox());
        ASSERT_EQ(grid.size(), items.size());
        for (int q = 0; q < 50; ++q) {
            const Aabb query = boxAt({random.range(-120.f, 120.f), 0, random.range(-120.f, 120.f)},
                                     {random.range(0.5f, 15.f), 1.f, random.range(0.5f, 15.f)});
            std::multiset<std::uint32_t> found;
            grid.overlapping(query, [&found](std::uint32_t i) { found.insert(i); });
            const std::set<std::uint32_t> unique(found.begin(), found.end());
            EXPECT_EQ(unique.size(), found.size()) << "each once";
            EXPECT_EQ(unique, overlappingByHand(items, query));

            const float heading = random.range(0.f, 6.2831853f);
            const Vec3 origin(random.range(-120.f, 120.f), 0.f, random.range(-120.f, 120.f));
            const Vec3 direction(std::cos(heading), 0.f, std::sin(heading));
            std::multiset<std::uint32_t> walked;
            grid.alongRay(origin, direction, 90.f, [&walked](std::uint32_t i) {
                walked.insert(i);
                return 90.f;
            });
            const std::set<std::uint32_t> seen(walked.begin(), walked.end());
            EXPECT_EQ(seen.size(), walked.size()) << "each once";
            for (std::uint32_t crossed : crossedByHand(items, origin, direction, 90.f))
                EXPECT_TRUE(seen.count(crossed)) << "item " << crossed << " is on the ray's way";
        }
    }
}

TEST(PhysicsSceneryGrid, AMoveRewritesOnlyTheCellsTheItemLeftAndEntered) {
    SceneryGrid grid;
    // A town of 2 m wide blocks every 10 m: cells of 4 m, each block in one to four of them.
    std::uint32_t n = 0;
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z)
            grid.insert(n++, boxAt({x * 10.f + 1.5f, 0, z * 10.f + 1.5f}, {1.f, 5.f, 1.f}));
    grid.rechooseCells();
    ASSERT_FLOAT_EQ(grid.cellSize(), 4.f);
    const std::uint32_t moved = 0; // the block at (1.5, 1.5): cells 0..0 across x and z
    const Vec3 from(1.5f, 0, 1.5f), to(141.5f, 0, 1.5f);
    ASSERT_EQ(grid.itemsInCellAt(from), std::vector<std::uint32_t>{moved});

    const std::uint64_t before = grid.cellWrites();
    grid.move(moved, boxAt(to, {1.f, 5.f, 1.f}));
    EXPECT_EQ(grid.cellWrites() - before, 2u) << "out of one cell, into one";
    EXPECT_TRUE(grid.itemsInCellAt(from).empty());
    const std::vector<std::uint32_t> there = grid.itemsInCellAt(to);
    EXPECT_EQ(std::count(there.begin(), there.end(), moved), 1);
    EXPECT_EQ(there.size(), 2u) << "beside the block already standing there";

    // Half a cell on: it now also covers the next cell across x, and leaves none.
    const std::uint64_t again = grid.cellWrites();
    grid.move(moved, boxAt(to + Vec3(2.f, 0, 0), {1.f, 5.f, 1.f}));
    EXPECT_EQ(grid.cellWrites() - again, 1u);
    EXPECT_FALSE(grid.rechooseCells()) << "the cells hold: no item came or went";
}

} // namespace
} // namespace engine::physics
