#pragma once
// Finds the pairs of bounds that may touch, among which at least one seeks (the trigger pass:
// the triggers; the solid pass: the moving bodies' colliders): a uniform
// grid over the ground plane (x and z; a city is flat), hashed into buckets by a counting
// sort, so a step costs about linear time in the number of colliders at a steady density.
// Cells are twice the median collider width; a collider spanning very many cells (a large
// floor or a wide zone) is kept aside and tested against every other one instead. The scenery,
// which stays where it is, has a grid of its own kept from step to step (SceneryGrid.h).

#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine::physics {

inline std::uint64_t packCell(std::int32_t x, std::int32_t z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint32_t>(z);
}

struct Proxy {
    Aabb bounds;
    bool seeks = false; // a pair is wanted when at least one side seeks (a trigger; a moving body)
};

class BroadPhase {
  public:
    using Pair = std::pair<std::uint32_t, std::uint32_t>; // proxy indices, first < second

    // Pairs whose bounds overlap (closed), each once, in no particular order.
    void findPairs(std::span<const Proxy> proxies, std::vector<Pair>& out);

    float cellSize() const { return cell_; }

  private:
    struct Entry {
        std::uint64_t cell;
        std::uint32_t proxy;
        std::uint32_t bucket : 31;
        std::uint32_t seeks : 1; // copied here so pairs that nobody seeks are skipped unread
    };
    struct LowCell {
        std::int32_t x, z;
    };
    struct CellSpan {
        std::int32_t x0, x1, z0, z1;
        bool large; // too many cells to list it in each
    };
    void chooseCellSize(std::span<const Proxy> proxies);
    void fillBuckets(std::span<const Proxy> proxies);
    CellSpan spanOf(const Aabb& bounds) const;
    std::uint32_t bucketOf(std::uint64_t cell) const;
    std::int32_t cellOf(float v) const;

    float cell_ = 1.f;
    // Scratch kept between steps so a step allocates nothing once warmed up.
    std::vector<float> widths_;
    std::vector<Entry> entries_, sorted_;
    std::vector<LowCell> lowCells_; // per proxy: the cell of its low corner
    std::vector<std::uint32_t> bucketStart_;
    std::vector<std::uint32_t> large_;
    std::vector<std::uint8_t> isLarge_;

    void pairsInBuckets(std::span<const Proxy> proxies, std::vector<Pair>& out) const;
    void pairsWithLarge(std::span<const Proxy> proxies, std::vector<Pair>& out) const;
};

} // namespace engine::physics
