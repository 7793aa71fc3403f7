/*
 * Calls handlers in subscription order while letting them change the list during a raise. Removal
 * only marks an entry dead, and erasing waits until no raise is running, so the indices being
 * walked stay valid.
 */
#include "kits/ads/SdkEvent.h"

#include <algorithm>

namespace kits::ads {

EventToken SdkEvent::subscribe(Handler handler) {
    const std::uint64_t id = nextId_++;
    entries_.push_back({id, std::move(handler), true});
    return EventToken(id);
}

// Ids start at 1, so a default token, whose id is 0, matches nothing and gives false.
bool SdkEvent::unsubscribe(EventToken token) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.live && e.id == token.id(); });
    if (it == entries_.end())
        return false;
    it->live = false;
    if (raising_ == 0)
        compact();
    return true;
}

void SdkEvent::raise() {
    ++raising_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!entries_[i].live)
            continue;
        // A copy: the handler may subscribe, which can move the entries.
        Handler handler = entries_[i].handler;
        handler();
    }
    // In a nested raise the inner one leaves the depth at 1, so only the outermost compacts.
    if (--raising_ == 0)
        compact();
}

std::size_t SdkEvent::subscriberCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.live; }));
}

void SdkEvent::compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.live; });
}

} // namespace kits::ads
