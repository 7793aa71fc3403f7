#pragma once
// Finds the pairs of bounds that may touch, among which at least one seeks (the trigger pass:
// the triggers; the solid pass: the moving bodies' colliders): a uniform
// grid over the ground plane (x and z; a city is flat), hashed into buckets by a counting
// sort, so a step costs about linear time in the number of colliders at a steady density.
// Cells are twice the median collider width; a collider spanning very many cells (a large
// floor or a wide zone) is kept aside and tested against every other one instead.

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

  protected:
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

  private:
    void pairsInBuckets(std::span<const Proxy> proxies, std::vector<Pair>& out) const;
    void pairsWithLarge(std::span<const Proxy> proxies, std::vector<Pair>& out) const;
};

// The same grid over colliders that stay where they are (the scenery: colliders with no body),
// built once and asked again and again: which of them may touch this bound? A step builds it
// anew only when the scenery it was built of changed (see PhysicsWorld).
class StaticGrid : private BroadPhase {
  public:
    void build(std::span<const Proxy> proxies);
    // The proxies built in.
    std::span<const Proxy> proxies() const { return proxies_; }

    // Calls `visit(index)` once for each proxy whose bound overlaps `bounds` (closed), in no
    // particular order.
    template <class F> void overlapping(const Aabb& bounds, F&& visit) const;

    // Calls `visit(index)` once for each proxy in a cell that the ray from `origin` along the
    // unit `direction` crosses within `reach` on the ground plane, nearer cells first (in no
    // particular order within a cell). `visit` returns the reach still wanted (the nearest hit
    // so far, or `reach` as it was), so the walk stops at the first cell beyond it.
    template <class F> void alongRay(Vec3 origin, Vec3 direction, float reach, F&& visit) const;

  private:
    // Once per proxy and walk.
    bool firstSight(std::uint32_t proxy) const {
        if (seen_[proxy] == walk_)
            return false;
        seen_[proxy] = walk_;
        return true;
    }
    template <class F> float visitCell(std::int32_t x, std::int32_t z, float reach, F& visit) const;

    std::vector<Proxy> proxies_;
    Aabb extent_; // of every proxy that is not large
    mutable std::vector<std::uint32_t> seen_;
    mutable std::uint32_t walk_ = 0;
};

template <class F>
float StaticGrid::visitCell(std::int32_t x, std::int32_t z, float reach, F& visit) const {
    const std::uint64_t cell = packCell(x, z);
    const std::uint32_t bucket = bucketOf(cell);
    for (std::uint32_t e = bucketStart_[bucket]; e < bucketStart_[bucket + 1]; ++e) {
        const Entry& entry = sorted_[e];
        if (entry.cell == cell && firstSight(entry.proxy))
            reach = visit(entry.proxy);
    }
    return reach;
}

template <class F>
void StaticGrid::alongRay(Vec3 origin, Vec3 direction, float reach, F&& visit) const {
    if (proxies_.empty())
        return;
    if (++walk_ == 0) { // the stamps wrapped: start them afresh
        std::fill(seen_.begin(), seen_.end(), 0u);
        walk_ = 1;
    }
    for (std::uint32_t l : large_)
        if (firstSight(l))
            reach = visit(l);
    // The part of the ray over the grid's cells (x and z).
    float t0 = 0.f, t1 = reach;
    for (int axis : {0, 2}) {
        const float o = origin[axis], d = direction[axis];
        const float lo = extent_.min[axis], hi = extent_.max[axis];
        if (d == 0.f) {
            if (o < lo || o > hi)
                return;
            continue;
        }
        float a = (lo - o) / d, b = (hi - o) / d;
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (!(t0 <= t1))
        return;
    if (direction.x == 0.f && direction.z == 0.f) { // straight up or down: one column
        visitCell(cellOf(origin.x), cellOf(origin.z), reach, visit);
        return;
    }
    // Cell by cell along the ray (a 2D digital differential analyser); t1 is finite here.
    const float sx = origin.x + direction.x * t0, sz = origin.z + direction.z * t0;
    std::int32_t x = cellOf(sx), z = cellOf(sz);
    const std::int32_t stepX = direction.x > 0.f ? 1 : -1, stepZ = direction.z > 0.f ? 1 : -1;
    auto firstCrossing = [this](float start, float d, std::int32_t cellIndex, std::int32_t step) {
        if (d == 0.f)
            return kInfinity;
        const float edge = static_cast<float>(cellIndex + (step > 0 ? 1 : 0)) * cell_;
        return std::max((edge - start) / d, 0.f);
    };
    float nextX = t0 + firstCrossing(sx, direction.x, x, stepX);
    float nextZ = t0 + firstCrossing(sz, direction.z, z, stepZ);
    const float deltaX = direction.x == 0.f ? kInfinity : cell_ / std::abs(direction.x);
    const float deltaZ = direction.z == 0.f ? kInfinity : cell_ / std::abs(direction.z);
    const std::int32_t lastX = cellOf(origin.x + direction.x * t1);
    const std::int32_t lastZ = cellOf(origin.z + direction.z * t1);
    float entered = t0;
    for (;;) {
        reach = visitCell(x, z, reach, visit);
        t1 = std::min(t1, reach);
        if (entered > t1 || (x == lastX && z == lastZ))
            return;
        if (nextX < nextZ) {
            entered = nextX;
            nextX += deltaX;
            x += stepX;
        } else {
            entered = nextZ;
            nextZ += deltaZ;
            z += stepZ;
        }
        if (!(entered <= t1))
            return;
    }
}

template <class F> void StaticGrid::overlapping(const Aabb& bounds, F&& visit) const {
    if (proxies_.empty())
        return;
    const CellSpan span = spanOf(bounds);
    if (span.large) {
        for (std::uint32_t p = 0; p < proxies_.size(); ++p)
            if (proxies_[p].bounds.overlaps(bounds))
                visit(p);
        return;
    }
    for (std::uint32_t l : large_)
        if (proxies_[l].bounds.overlaps(bounds))
            visit(l);
    for (std::int32_t x = span.x0; x <= span.x1; ++x)
        for (std::int32_t z = span.z0; z <= span.z1; ++z) {
            const std::uint64_t cell = packCell(x, z);
            const std::uint32_t bucket = bucketOf(cell);
            for (std::uint32_t e = bucketStart_[bucket]; e < bucketStart_[bucket + 1]; ++e) {
                const Entry& entry = sorted_[e];
                if (entry.cell != cell)
                    continue;
                // Once per proxy: in the cell holding the low corner of the overlap.
                const LowCell& low = lowCells_[entry.proxy];
                if (std::max(low.x, span.x0) != x || std::max(low.z, span.z0) != z)
                    continue;
                if (proxies_[entry.proxy].bounds.overlaps(bounds))
                    visit(entry.proxy);
            }
        }
}

} // namespace engine::physics
