#pragma once
// An event of the ad SDK (initialization succeeded, rewarded video completed): handlers
// subscribed from code, each under its own token. Screens subscribe when enabled and
// unsubscribe when disabled, so a handler may unsubscribe itself or another while the event
// is being raised: a removed handler is never called after its removal, and a handler
// subscribed during a raise is first called by the next raise. Built on the engine's signal:
// each token names the connection the event holds for it.

#include "engine/core/Signal.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kits::ads {

class EventToken {
  public:
    EventToken() = default;
    explicit EventToken(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const EventToken&) const = default;

  private:
    std::uint64_t id_ = 0;
};

class SdkEvent {
  public:
    using Handler = std::function<void()>;

    EventToken subscribe(Handler handler);
    // False when the token is not (or no longer) subscribed.
    bool unsubscribe(EventToken token);
    // Calls every handler subscribed when the raise began, in subscription order.
    void raise();
    std::size_t subscriberCount() const;

  private:
    struct Subscription {
        std::uint64_t id;
        engine::Connection connection;
    };

    engine::Signal<> signal_;
    std::vector<Subscription> subscriptions_; // in subscription order
    std::uint64_t nextId_ = 1;
};

} // namespace kits::ads
