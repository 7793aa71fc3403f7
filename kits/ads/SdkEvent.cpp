#include "kits/ads/SdkEvent.h"

#include <algorithm>

namespace kits::ads {

EventToken SdkEvent::subscribe(Handler handler) {
    const std::uint64_t id = nextId_++;
    subscriptions_.push_back({id, signal_.connect(std::move(handler))});
    return EventToken(id);
}

bool SdkEvent::unsubscribe(EventToken token) {
    auto it = std::find_if(subscriptions_.begin(), subscriptions_.end(),
                           [&](const Subscription& s) { return s.id == token.id(); });
    if (it == subscriptions_.end())
        return false;
    // The signal skips an ended connection even in a raise that is under way.
    subscriptions_.erase(it);
    return true;
}

void SdkEvent::raise() {
    signal_.emit();
}

std::size_t SdkEvent::subscriberCount() const {
    return subscriptions_.size();
}

} // namespace kits::ads
