#pragma once
// The scenery's grid: colliders that stay where they are (no body), each listed in the cells of
// the ground plane (x and z) its bound covers, kept from step to step and changed one item at a
// time. A piece that moves, grows or shrinks leaves the cells it no longer covers and enters
// the ones it newly covers; the rest of the grid is not touched. A piece covering very many
// cells (a large floor or a wide zone) is kept aside and looked at by every query instead.
//
// Items are numbered by the caller (small numbers, reused); the grid keeps each one's bound.
// Cells are twice the median item width, chosen when the grid is first filled and again only
// when the number of items has doubled or fallen to a quarter since (a scene load), or when
// far more cells stand empty than hold anything: the only times every item is placed anew.

#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::physics {

class SceneryGrid {
  public:
    void insert(std::uint32_t item, const Aabb& bounds);
    // Places an item already in at its new bound: only the cells that differ change.
    void move(std::uint32_t item, const Aabb& bounds);
    void remove(std::uint32_t item);
    bool contains(std::uint32_t item) const { return item < items_.size() && items_[item].present; }
    const Aabb& bounds(std::uint32_t item) const { return items_[item].bounds; }
    std::size_t size() const { return count_; }
    float cellSize() const { return cell_; }
    // Chooses the cells anew when the number of items has moved far from the one they were
    // chosen for; true when it did (every item placed again).
    bool rechooseCells();

    // Calls `visit(item)` once for each item whose bound overlaps `bounds` (closed), in no
    // particular order.
    template <class F> void overlapping(const Aabb& bounds, F&& visit) const;

    // Calls `visit(item)` once for each item in a cell that the ray from `origin` along the
    // unit `direction` crosses within `reach` on the ground plane, nearer cells first (in no
    // particular order within a cell). `visit` returns the reach still wanted (the nearest hit
    // so far, or `reach` as it was), so the walk stops at the first cell beyond it.
    template <class F> void alongRay(Vec3 origin, Vec3 direction, float reach, F&& visit) const;

    // The items listed in the cell holding `point` (x and z), for checks.
    std::vector<std::uint32_t> itemsInCellAt(Vec3 point) const;
    // The number of cell listings made since the grid was made: what the changes cost.
    std::uint64_t cellWrites() const { return cellWrites_; }

  private:
    struct Span {
        std::int32_t x0 = 0, x1 = -1, z0 = 0, z1 = -1;
        bool large = false; // too many cells to list it in each
    };
    struct Item {
        Aabb bounds;
        Span span;
        bool present = false;
    };
    static constexpr std::uint32_t kNoCell = 0xffffffffu;

    std::int32_t cellOf(float v) const;
    Span spanOf(const Aabb& bounds) const;
    static std::uint64_t packCell(std::int32_t x, std::int32_t z) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
               static_cast<std::uint32_t>(z);
    }
    // The list of a cell, or null when no item was ever listed there.
    const std::vector<std::uint32_t>* cell(std::int32_t x, std::int32_t z) const;
    std::vector<std::uint32_t>& cellForWriting(std::int32_t x, std::int32_t z);
    void growTable();
    void enter(std::uint32_t item, const Span& span, const Span& except);
    void leave(std::uint32_t item, const Span& span, const Span& except);
    void chooseCellSize();
    void widenExtent(const Aabb& bounds);
    // Once per item and walk.
    bool firstSight(std::uint32_t item) const {
        if (seen_[item] == walk_)
            return false;
        seen_[item] = walk_;
        return true;
    }
    void startWalk() const;
    template <class F> float visitCell(std::int32_t x, std::int32_t z, float reach, F& visit) const;

    float cell_ = 1.f;
    bool cellChosen_ = false;
    std::size_t chosenFor_ = 0; // the number of items the cells were chosen for
    std::size_t count_ = 0;
    std::vector<Item> items_;
    std::vector<std::uint32_t> large_;
    // Open addressing from a cell to its list; lists are kept when they empty (a piece that
    // moves to and fro finds its cells ready).
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> slots_; // per key: index into lists_, or kNoCell
    std::vector<std::vector<std::uint32_t>> lists_;
    // A bound of every item that is not large, as far as they have reached since the cells were
    // chosen (never shrunk: a ray walks a little further at worst).
    Aabb extent_{Vec3(1.f), Vec3(-1.f)};
    bool hasExtent_ = false;
    std::uint64_t cellWrites_ = 0;
    std::size_t listings_ = 0; // entries in all the cells' lists
    mutable std::vector<std::uint32_t> seen_;
    mutable std::uint32_t walk_ = 0;
};

template <class F>
float SceneryGrid::visitCell(std::int32_t x, std::int32_t z, float reach, F& visit) const {
    if (const std::vector<std::uint32_t>* list = cell(x, z))
        for (std::uint32_t item : *list)
            if (firstSight(item))
                reach = visit(item);
    return reach;
}

template <class F>
void SceneryGrid::alongRay(Vec3 origin, Vec3 direction, float reach, F&& visit) const {
    if (count_ == 0)
        return;
    startWalk();
    for (std::uint32_t l : large_)
        if (firstSight(l))
            reach = visit(l);
    if (!hasExtent_)
        return;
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

template <class F> void SceneryGrid::overlapping(const Aabb& bounds, F&& visit) const {
    if (count_ == 0)
        return;
    const Span span = spanOf(bounds);
    if (span.large) {
        for (std::uint32_t i = 0; i < items_.size(); ++i)
            if (items_[i].present && items_[i].bounds.overlaps(bounds))
                visit(i);
        return;
    }
    for (std::uint32_t l : large_)
        if (items_[l].bounds.overlaps(bounds))
            visit(l);
    for (std::int32_t x = span.x0; x <= span.x1; ++x)
        for (std::int32_t z = span.z0; z <= span.z1; ++z) {
            const std::vector<std::uint32_t>* list = cell(x, z);
            if (!list)
                continue;
            for (std::uint32_t i : *list) {
                // Once per item: in the cell holding the low corner of the overlap.
                const Item& item = items_[i];
                if (std::max(item.span.x0, span.x0) != x || std::max(item.span.z0, span.z0) != z)
                    continue;
                if (item.bounds.overlaps(bounds))
                    visit(i);
            }
        }
}

} // namespace engine::physics
