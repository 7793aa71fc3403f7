/*
 * Plays the coin ticks and keeps the ledger of rewards not yet stored. A reward enters with begin,
 * its tween is attached by ticket, and setOwed lowers the debt until the entry drops out or settle
 * pays the rest.
 */
#include "game/menus/CoinCountUp.h"

#include "game/presentation/SoundManager.h"
#include "game/state/GameData.h"

#include <algorithm>

namespace game::coins {

engine::Routine tickSounds(float delay) {
    co_await engine::realtime(delay);
    float elapsed = 0.f; // single precision: the tick count depends on it
    while (elapsed < tickSpan) {
        // Fetched anew for each tick, since the manager may go away during the wait.
        engine::Ref<SoundManager> manager = SoundManager::Instance();
        if (manager)
            manager->playCoinsIncrementSoundLevelComplete();
        elapsed += tickGap;
        co_await engine::realtime(tickGap);
    }
}

OwedCoins::Ticket OwedCoins::begin(int amount) {
    const Ticket ticket = next_++;
    rewards_.push_back({ticket, amount, {}});
    return ticket;
}

OwedCoins::Reward* OwedCoins::find(Ticket ticket) {
    // The pointer returned is good only until rewards_ next grows or shrinks.
    auto it = std::find_if(rewards_.begin(), rewards_.end(),
                           [ticket](const Reward& r) { return r.ticket == ticket; });
    return it == rewards_.end() ? nullptr : &*it;
}

void OwedCoins::track(Ticket ticket, const engine::tween::Tween& countUp) {
    if (Reward* r = find(ticket))
        r->countUp = countUp;
}

void OwedCoins::setOwed(Ticket ticket, int owed) {
    // A ticket already paid or settled is not found, so a late call changes nothing.
    if (Reward* r = find(ticket))
        r->owed = owed;
    std::erase_if(rewards_, [](const Reward& r) { return r.owed == 0; });
}

int OwedCoins::owed() const {
    int sum = 0;
    for (const Reward& r : rewards_)
        sum += r.owed;
    return sum;
}

void OwedCoins::settle() {
    // Summed before the list is cleared: debts of 200 and 20 add 220 to the balance.
    const int rest = owed();
    // Killed first, so that no step of theirs writes the store after the settlement.
    for (const Reward& r : rewards_)
        r.countUp.kill();
    rewards_.clear();
    if (rest != 0)
        GameData::setCoins(GameData::Coins() + rest);
}

} // namespace game::coins
