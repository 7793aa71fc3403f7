/*
 * Keeps a bounded history of calls and lists those made after a mark. Trimming drops the oldest
 * records and moves the mark back by as many, so it keeps its place.
 */
#include "engine/core/Records.h"

#include <algorithm>

namespace engine {

Records::Records(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

void Records::add(CallRecord record) {
    records_.push_back(std::move(record));
    trim();
}

// In batches, so a long run does not shift the whole history on every record.
void Records::trim() {
    // With a capacity of 100, the 113th record triggers a cut back to 100.
    if (records_.size() <= capacity_ + capacity_ / 8)
        return;
    const std::size_t dropped = records_.size() - capacity_;
    records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(dropped));
    mark_ = mark_ > dropped ? mark_ - dropped : 0;
}

// The next add can invalidate these pointers, which aim into records_.
std::vector<const CallRecord*> Records::since(std::string_view channel,
                                              std::string_view name) const {
    std::vector<const CallRecord*> out;
    for (std::size_t i = mark_; i < records_.size(); ++i) {
        const CallRecord& r = records_[i];
        if (r.channel == channel && (name.empty() || r.name == name))
            out.push_back(&r);
    }
    return out;
}

} // namespace engine
