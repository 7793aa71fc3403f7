#pragma once
// The one signal of the house: typed listeners connected under move-only, scoped connections,
// each held by its owner and ended when the owner lets go of it (a member of a component: its
// destruction disconnects). A kit calls the game back through one (the kit never names the
// game's classes); the ad SDK's events and a scene event's listeners are built on it.
//
// A listener may connect or disconnect others (or itself) while the signal is emitting: the
// emission calls those connected when it began that are still connected.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct Slot {
    std::function<void()> disconnect;
    bool connected = true;
};
} // namespace detail

// A move-only connection; destroying or resetting it disconnects.
class Connection {
  public:
    Connection() = default;
    explicit Connection(std::shared_ptr<detail::Slot> slot) : slot_(std::move(slot)) {}
    Connection(Connection&& other) noexcept = default;
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            reset();
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { reset(); }

    bool connected() const { return slot_ && slot_->connected; }
    void reset() {
        if (!slot_)
            return;
        slot_->connected = false;
        if (slot_->disconnect)
            slot_->disconnect();
        slot_.reset();
    }

  private:
    std::shared_ptr<detail::Slot> slot_;
};

template <class... Args> class Signal {
  public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection connect(Listener listener) {
        auto entry = std::make_shared<Entry>();
        entry->listener = std::move(listener);
        entry->slot = std::make_shared<detail::Slot>();
        std::weak_ptr<Entries> entries = entries_;
        const Entry* key = entry.get();
        // The signal may go first (a run ends): the connection then finds nothing to remove.
        entry->slot->disconnect = [entries, key] {
            if (auto list = entries.lock())
                std::erase_if(*list,
                              [key](const std::shared_ptr<Entry>& e) { return e.get() == key; });
        };
        entries_->push_back(entry);
        return Connection(entry->slot);
    }

    void emit(Args... args) const {
        const std::vector<std::shared_ptr<Entry>> calls = *entries_;
        for (const auto& e : calls)
            if (e->slot->connected && e->listener)
                e->listener(args...);
    }

    std::size_t connections() const { return entries_->size(); }

    // Ends every connection now (their holders find them ended).
    void disconnectAll() {
        const std::vector<std::shared_ptr<Entry>> all = *entries_;
        entries_->clear();
        for (const auto& e : all)
            e->slot->connected = false;
    }

  private:
    struct Entry {
        Listener listener;
        std::shared_ptr<detail::Slot> slot;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;
    std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
};

} // namespace engine
