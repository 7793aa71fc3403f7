#pragma once
// The coin reward's presentation, shared by the level result, the main menu and the selection
// screens: a count-up of the shown balance by an integer tween on unscaled time, and the coin
// ticks that sound with it. Each caller decides when the coins reach the store.
//
// OwedCoins keeps what a screen's count-ups have not yet stored, so a reward is never lost when
// the player leaves before the count ends: the screen settles it when it goes.

#include "engine/sched/Routine.h"
#include "engine/tween/TweenManager.h"

#include <cstdint>
#include <vector>

namespace game::coins {

inline constexpr float countUpDuration = 1.f;
inline constexpr float tickGap = 0.12f;
inline constexpr float tickSpan = 0.6f;
// A reward's store changes (a claim or an unlock, then its coins) reach the file in one
// commit: commits wait for the coins, at most this many frames (Prefs::holdCommits).
inline constexpr int rewardCommitHold = 600;

// After `delay` real seconds, a coin tick every 0.12 s while a single-precision sum of the gaps
// stays below 0.6: five additions of 0.12 stay just below it, so six ticks sound.
engine::Routine tickSounds(float delay);

// Counts from `from` to `to` over a second of real time after `delay`, giving each new integer
// to `step`.
template <class Step> engine::tween::Tween countUp(int from, int to, float delay, Step step) {
    return engine::tween::to([from] { return from; }, std::move(step), to, countUpDuration)
        .delay(delay)
        .realtime(true);
}

class OwedCoins {
  public:
    using Ticket = std::uint32_t;

    // A reward of `amount` starts: all of it owed.
    Ticket begin(int amount);
    // The count-up that pays the reward (killed when the reward is settled).
    void track(Ticket ticket, const engine::tween::Tween& countUp);
    // What of the reward is still to be stored.
    void setOwed(Ticket ticket, int owed);
    void paid(Ticket ticket) { setOwed(ticket, 0); }
    // Stores everything still owed at once and stops the count-ups that would have paid it.
    void settle();
    int owed() const;

  private:
    struct Reward {
        Ticket ticket;
        int owed;
        engine::tween::Tween countUp;
    };
    Reward* find(Ticket ticket);

    std::vector<Reward> rewards_;
    Ticket next_ = 1;
};

} // namespace game::coins
