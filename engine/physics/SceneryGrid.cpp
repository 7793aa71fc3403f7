/*
 * Keeps the scenery's cell lists in step with the items' bounds. A bound becomes a span of cells;
 * enter and leave then edit the lists of those cells, found through a hash table, or the separate
 * list of large items. Each item's stored span must match the lists it stands in, because leaving
 * looks only there. Queries share the visit stamps, so two walks must not run at once on one grid.
 */
#include "engine/physics/SceneryGrid.h"

#include "engine/core/Hash.h"

#include <cmath>

namespace engine::physics {

namespace {

// A span of 8 by 8 cells is still listed cell by cell; 8 by 9 makes 72 and is large.
constexpr std::int64_t kMaxCellsPerItem = 64;

bool inSpan(std::int32_t x, std::int32_t z, std::int32_t x0, std::int32_t x1, std::int32_t z0,
            std::int32_t z1) {
    return x >= x0 && x <= x1 && z >= z0 && z <= z1;
}

} // namespace

std::int32_t SceneryGrid::cellOf(float v) const {
    return gridCell(v, cell_);
}

SceneryGrid::Span SceneryGrid::spanOf(const Aabb& b) const {
    Span s{cellOf(b.min.x), cellOf(b.max.x), cellOf(b.min.z), cellOf(b.max.z), false};
    // Both ends count, so cells 2 to 4 are three. The sum is done in 64 bits because the
    // difference of two far apart 32-bit cell numbers could overflow.
    const std::int64_t cells = (std::int64_t{s.x1} - s.x0 + 1) * (std::int64_t{s.z1} - s.z0 + 1);
    s.large = cells > kMaxCellsPerItem;
    return s;
}

// Linear probing from the key's hashed place. The first free slot proves the cell absent, which
// holds because single keys are never taken out of the table. The table is at most half full, so
// the loop meets a free slot and ends.
const std::vector<std::uint32_t>* SceneryGrid::cell(std::int32_t x, std::int32_t z) const {
    if (keys_.empty())
        return nullptr;
    const std::uint64_t key = packCell(x, z);
    // The table size is a power of two, so the mask does the work of a remainder.
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t at = mixBits(key) & mask;; at = (at + 1) & mask) {
        if (slots_[at] == kNoCell)
            return nullptr;
        if (keys_[at] == key)
            return &lists_[slots_[at]];
    }
}

// Starts at 64 slots and doubles. Each key is placed again because its home slot depends on the
// table size; the lists stay where they are, since the slots hold only their indices.
void SceneryGrid::growTable() {
    const std::size_t size = keys_.empty() ? 64 : keys_.size() * 2;
    std::vector<std::uint64_t> keys(size);
    std::vector<std::uint32_t> slots(size, kNoCell);
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (slots_[i] == kNoCell)
            continue;
        std::size_t at = mixBits(keys_[i]) & (size - 1);
        while (slots[at] != kNoCell)
            at = (at + 1) & (size - 1);
        keys[at] = keys_[i];
        slots[at] = slots_[i];
    }
    keys_.swap(keys);
    slots_.swap(slots);
}

// Finds the cell's list or makes an empty one. Growth is checked before the search, so with 32
// lists in 64 slots the next call grows the table even for a known cell. The reference returned is
// good only until another list is made, which may move them all.
std::vector<std::uint32_t>& SceneryGrid::cellForWriting(std::int32_t x, std::int32_t z) {
    if ((lists_.size() + 1) * 2 > keys_.size())
        growTable(); // at most half full
    const std::uint64_t key = packCell(x, z);
    const std::size_t mask = keys_.size() - 1;
    std::size_t at = mixBits(key) & mask;
    for (; slots_[at] != kNoCell; at = (at + 1) & mask)
        if (keys_[at] == key)
            return lists_[slots_[at]];
    keys_[at] = key;
    slots_[at] = static_cast<std::uint32_t>(lists_.size());
    return lists_.emplace_back();
}

// Lists the item in the cells of `span` that are not in `except`.
void SceneryGrid::enter(std::uint32_t item, const Span& span, const Span& except) {
    if (span.large) {
        large_.push_back(item);
        return;
    }
    for (std::int32_t x = span.x0; x <= span.x1; ++x)
        for (std::int32_t z = span.z0; z <= span.z1; ++z)
            if (except.large || !inSpan(x, z, except.x0, except.x1, except.z0, except.z1)) {
                cellForWriting(x, z).push_back(item);
                ++cellWrites_;
                ++listings_;
            }
}

// Takes the item out of the cells of `span` that are not in `except`.
void SceneryGrid::leave(std::uint32_t item, const Span& span, const Span& except) {
    auto takeOut = [item](std::vector<std::uint32_t>& list) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end())
            return;
        *it = list.back();
        // The last entry fills the gap, so removal shifts nothing but the list's order is not
        // kept.
        list.pop_back();
    };
    if (span.large) {
        takeOut(large_);
        return;
    }
    for (std::int32_t x = span.x0; x <= span.x1; ++x)
        for (std::int32_t z = span.z0; z <= span.z1; ++z)
            if (except.large || !inSpan(x, z, except.x0, except.x1, except.z0, except.z1)) {
                takeOut(cellForWriting(x, z));
                ++cellWrites_;
                --listings_;
            }
}

void SceneryGrid::widenExtent(const Aabb& b) {
    extent_.min = hasExtent_ ? glm::min(extent_.min, b.min) : b.min;
    extent_.max = hasExtent_ ? glm::max(extent_.max, b.max) : b.max;
    hasExtent_ = true;
}

void SceneryGrid::insert(std::uint32_t item, const Aabb& bounds) {
    if (item >= items_.size()) {
        // The stamps grow with the items, because a walk indexes them by item number.
        items_.resize(item + 1);
        seen_.resize(item + 1, 0u);
    }
    Item& it = items_[item];
    if (it.present)
        return move(item, bounds);
    it.bounds = bounds;
    it.span = spanOf(bounds);
    it.present = true;
    ++count_;
    // A default span is empty (its end, -1, lies before its start, 0), so no cell is excepted.
    enter(item, it.span, Span{});
    if (!it.span.large)
        widenExtent(bounds);
}

void SceneryGrid::move(std::uint32_t item, const Aabb& bounds) {
    if (!contains(item))
        return insert(item, bounds);
    Item& it = items_[item];
    // The old span is copied before it is overwritten, as it tells which lists still hold the
    // item.
    const Span old = it.span;
    const Span now = spanOf(bounds);
    it.bounds = bounds;
    it.span = now;
    // A large item stands in no cell, so a change of kind means leaving one form wholly and
    // entering the other.
    if (old.large != now.large) {
        leave(item, old, Span{});
        enter(item, now, Span{});
    } else if (!now.large) {
        // Going from columns 0 to 2 to columns 1 to 3, in the same rows, leaves column 0 and
        // enters column 3 only. When both spans are large, the new bound is enough.
        leave(item, old, now);
        enter(item, now, old);
    }
    if (!now.large)
        widenExtent(bounds);
}

void SceneryGrid::remove(std::uint32_t item) {
    if (!contains(item))
        return;
    Item& it = items_[item];
    leave(item, it.span, Span{});
    it.present = false;
    --count_;
}

void SceneryGrid::chooseCellSize() {
    std::vector<float> widths;
    widths.reserve(count_);
    for (const Item& it : items_)
        if (it.present)
            widths.push_back(
                std::max(it.bounds.max.x - it.bounds.min.x, it.bounds.max.z - it.bounds.min.z));
    if (widths.empty())
        return;
    // Widths 1, 2 and 10 have the median 2 and give cells of 4, so one huge piece does not coarsen
    // the grid. The lower limit keeps the cell above zero for items without width, as a ray steps
    // by the cell size.
    auto mid = widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2);
    std::nth_element(widths.begin(), mid, widths.end());
    const float median = *mid;
    cell_ = std::isfinite(median) ? std::max(2.f * median, 0.01f) : 1.f;
}

bool SceneryGrid::rechooseCells() {
    // Cells left empty are kept for a piece that comes back, but not without bound (a piece
    // that keeps travelling).
    const bool manyEmpty = lists_.size() > 1024 + 4 * listings_;
    // Cells chosen for 10 items stay while there are 3 to 36 of them.
    if (cellChosen_ && count_ <= 2 * chosenFor_ + 16 && count_ * 4 >= chosenFor_ && !manyEmpty)
        return false;
    cellChosen_ = true;
    chosenFor_ = count_;
    chooseCellSize();
    // With the table emptied, the first listing builds it again from 64 slots.
    keys_.clear();
    slots_.clear();
    lists_.clear();
    large_.clear();
    listings_ = 0;
    hasExtent_ = false;
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        Item& it = items_[i];
        if (!it.present)
            continue;
        it.span = spanOf(it.bounds);
        enter(i, it.span, Span{});
        if (!it.span.large)
            widenExtent(it.bounds);
    }
    return true;
}

void SceneryGrid::startWalk() const {
    // Zero is the stamp of an item not yet seen, so no walk may carry that number.
    if (++walk_ == 0) { // the stamps wrapped: start them afresh
        std::fill(seen_.begin(), seen_.end(), 0u);
        walk_ = 1;
    }
}

std::vector<std::uint32_t> SceneryGrid::itemsInCellAt(Vec3 point) const {
    std::vector<std::uint32_t> out;
    if (const std::vector<std::uint32_t>* list = cell(cellOf(point.x), cellOf(point.z)))
        out = *list;
    // Large items stand in no cell, so their bounds are tested against the point instead.
    for (std::uint32_t l : large_)
        if (items_[l].bounds.min.x <= point.x && point.x <= items_[l].bounds.max.x &&
            items_[l].bounds.min.z <= point.z && point.z <= items_[l].bounds.max.z)
            out.push_back(l);
    // Sorting gives a steady result, since removals shuffle the lists.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace engine::physics
