/*
 * Finds the pairs of proxies whose bounds overlap and of which at least one seeks, by sorting them
 * into a hashed grid over x and z. findPairs() drives it: it picks a cell size, lists each proxy
 * under the cells it covers, then compares proxies that share a cell. Proxies covering too many
 * cells stay out of the grid and are tested against all others instead. The steps hand their
 * results on through member buffers, so their order matters and one instance cannot run two
 * searches at once.
 */
#include "engine/physics/BroadPhase.h"

#include "engine/core/Hash.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

// A proxy over 8 by 8 cells still goes into the grid, while one over 9 by 8, 72 cells, is treated
// as large.
constexpr std::int64_t kMaxCellsPerProxy = 64;

bool wanted(const Proxy& a, const Proxy& b) {
    return (a.seeks || b.seeks) && a.bounds.overlaps(b.bounds);
}

} // namespace

std::int32_t BroadPhase::cellOf(float v) const {
    return gridCell(v, cell_);
}

void BroadPhase::chooseCellSize(std::span<const Proxy> proxies) {
    widths_.clear();
    for (const Proxy& p : proxies)
        widths_.push_back(
            std::max(p.bounds.max.x - p.bounds.min.x, p.bounds.max.z - p.bounds.min.z));
    // The median keeps a few huge proxies from inflating the cells. Widths 1, 2, 3 and 10 give
    // index 2, so 3, and a cell of 6. The list must not be empty, which findPairs() ensures.
    auto mid = widths_.begin() + static_cast<std::ptrdiff_t>(widths_.size() / 2);
    std::nth_element(widths_.begin(), mid, widths_.end());
    const float median = *mid;
    // At twice the median, a typical proxy touches at most two cells per axis. The lower limit
    // keeps zero-width proxies from giving a cell size of zero.
    cell_ = std::isfinite(median) ? std::max(2.f * median, 0.01f) : 1.f;
}

BroadPhase::CellSpan BroadPhase::spanOf(const Aabb& b) const {
    CellSpan s{cellOf(b.min.x), cellOf(b.max.x), cellOf(b.min.z), cellOf(b.max.z), false};
    // Both ends are inclusive, hence the + 1. Widening comes before the subtraction, so far-apart
    // cells do not overflow 32 bits.
    const std::int64_t cells = (std::int64_t{s.x1} - s.x0 + 1) * (std::int64_t{s.z1} - s.z0 + 1);
    s.large = cells > kMaxCellsPerProxy;
    return s;
}

std::uint32_t BroadPhase::bucketOf(std::uint64_t cell) const {
    // Needs bucketStart_ already sized: 16 buckets make 17 entries and a mask of 15. Different
    // cells may share a bucket.
    const std::uint64_t mask = bucketStart_.size() - 2; // a power of two buckets, plus an end
    return static_cast<std::uint32_t>(mixBits(cell) & mask);
}

void BroadPhase::fillBuckets(std::span<const Proxy> proxies) {
    entries_.clear();
    large_.clear();
    isLarge_.assign(proxies.size(), 0);
    lowCells_.resize(proxies.size());
    for (std::uint32_t i = 0; i < proxies.size(); ++i) {
        const CellSpan span = spanOf(proxies[i].bounds);
        lowCells_[i] = {span.x0, span.z0};
        if (span.large) {
            large_.push_back(i);
            isLarge_[i] = 1;
            continue;
        }
        const std::uint32_t seeks = proxies[i].seeks ? 1u : 0u;
        for (std::int32_t x = span.x0; x <= span.x1; ++x)
            for (std::int32_t z = span.z0; z <= span.z1; ++z)
                entries_.push_back({packCell(x, z), i, 0, seeks});
    }
    std::size_t buckets = 16;
    // At least twice as many buckets as entries keeps runs short: 20 entries get 64 buckets.
    while (buckets < entries_.size() * 2)
        buckets *= 2;
    bucketStart_.assign(buckets + 1, 0);
    for (Entry& e : entries_) {
        e.bucket = bucketOf(e.cell);
        // Counting one place ahead lets the running sum below turn counts into starts: counts 2,
        // 0, 3 become starts 0, 2, 2.
        ++bucketStart_[e.bucket + 1];
    }
    for (std::size_t b = 0; b < buckets; ++b)
        bucketStart_[b + 1] += bucketStart_[b];
    sorted_.resize(entries_.size());
    // Placing entries advances each start to its bucket's end, so bucketStart_ no longer holds
    // starts afterwards. That is why pairsInBuckets() finds runs by comparing the entries'
    // buckets.
    for (const Entry& e : entries_)
        sorted_[bucketStart_[e.bucket]++] = e;
}

void BroadPhase::pairsInBuckets(std::span<const Proxy> proxies, std::vector<Pair>& out) const {
    const std::size_t n = sorted_.size();
    for (std::size_t begin = 0, end = 0; begin < n; begin = end) {
        end = begin + 1;
        while (end < n && sorted_[end].bucket == sorted_[begin].bucket)
            ++end;
        for (std::size_t i = begin; i + 1 < end; ++i) {
            const Entry& ei = sorted_[i];
            for (std::size_t j = i + 1; j < end; ++j) {
                const Entry& ej = sorted_[j];
                if (!(ei.seeks | ej.seeks) || ej.cell != ei.cell)
                    continue;
                const Proxy& a = proxies[ei.proxy];
                const Proxy& b = proxies[ej.proxy];
                if (!a.bounds.overlaps(b.bounds))
                    continue;
                // Report a pair only in the cell holding the low corner of the overlap, so a
                // pair sharing several cells comes out once (floor keeps max: the cell of the
                // larger low corner is the larger low cell).
                const LowCell& la = lowCells_[ei.proxy];
                const LowCell& lb = lowCells_[ej.proxy];
                // Low cells (2, 5) and (3, 4) report the pair in cell (3, 5) only, even if both
                // also cover (4, 5).
                if (packCell(std::max(la.x, lb.x), std::max(la.z, lb.z)) != ei.cell)
                    continue;
                out.emplace_back(std::min(ei.proxy, ej.proxy), std::max(ei.proxy, ej.proxy));
            }
        }
    }
}

void BroadPhase::pairsWithLarge(std::span<const Proxy> proxies, std::vector<Pair>& out) const {
    for (std::uint32_t l : large_)
        for (std::uint32_t p = 0; p < proxies.size(); ++p) {
            // If 2 and 5 are both large, the pair comes out while l is 2 and is skipped while l is
            // 5.
            if (p == l || (isLarge_[p] && p < l))
                continue; // large pairs once
            if (wanted(proxies[l], proxies[p]))
                out.emplace_back(std::min(l, p), std::max(l, p));
        }
}

void BroadPhase::findPairs(std::span<const Proxy> proxies, std::vector<Pair>& out) {
    // Cleared before the early return, so fewer than two proxies leave no old pairs behind. Pairs
    // hold the lower index first but come in no sorted order.
    out.clear();
    if (proxies.size() < 2)
        return;
    chooseCellSize(proxies);
    fillBuckets(proxies);
    pairsInBuckets(proxies, out);
    pairsWithLarge(proxies, out);
}

} // namespace engine::physics
