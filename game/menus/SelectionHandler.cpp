/*
 * Drives a ring of items that can be browsed, bought and selected, leaving ownership and price
 * display to the derived screen's virtual methods. Opening and browsing both set the position and
 * the item number, then refresh the controls with SetLock and the models with showItem. Purchases
 * change the store at once, whereas rewards count up on the label first and reach the store at the
 * end of the count, or on disable through owed_.
 */
#include "game/menus/SelectionHandler.h"

#include "engine/core/Log.h"
#include "engine/loop/Run.h"
#include "engine/scene/GameObject.h"
#include "game/ads/AdsUtility.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameData.h"

namespace game {

void SelectionHandler::onEnable() {
    const engine::Ref<SelectionHandler> self(this);
    rewarded_.subscribe([self] {
        if (self)
            self->RewardedVideoComplete();
    });
}

void SelectionHandler::onDisable() {
    rewarded_.unsubscribe();
    owed_.settle(); // leaving before the count-up ends still pays the whole reward
}

void SelectionHandler::openAt(int item) {
    menus::unmuteMusic();
    // With five items, 3 opens position 2, while 0 or 6 falls back to item 1.
    itemNumber = item >= 1 && item <= itemCount() ? item : 1;
    activeObjectIdx = itemNumber - 1;
    SetLock();
    showItem();
}

// A position with no entry in prices yields 0 instead of reading past the end.
int SelectionHandler::currentPrice() const {
    const auto index = static_cast<std::size_t>(activeObjectIdx);
    return index < prices.size() ? prices[index] : 0;
}

// Ownership is looked up by itemNumber and the price by activeObjectIdx, so both must already name
// the same item when this runs.
void SelectionHandler::SetLock() {
    const bool isOwned = owned(itemNumber - 1);
    if (isOwned) {
        menus::show(buyButton, false);
        showPriceLabel(false);
    } else {
        showPrice(currentPrice());
        showPriceLabel(true);
        menus::show(buyButton, true);
    }
    menus::show(btnSelect, isOwned);
    if (engine::ui::Text* label = totalEarning.get())
        label->text = std::to_string(GameData::Coins());
}

void SelectionHandler::showItem() {
    for (std::size_t i = 0; i < items.size(); ++i) {
        menus::show(items[i], false);
        if (i < specs.size())
            menus::show(specs[i], false);
    }
    const auto current = static_cast<std::size_t>(itemNumber - 1);
    if (current < items.size())
        menus::show(items[current], true);
    if (current < specs.size())
        menus::show(specs[current], true);
}

void SelectionHandler::browse(int step) {
    menus::show(leftSide, false);
    menus::show(rightSide, false);
    menus::click();
    const int count = itemCount();
    // Adding count keeps the remainder from going negative: with five items, left from 0 gives (0
    // - 1 + 5) % 5 = 4, and right from 4 gives 10 % 5 = 0. The guard avoids a modulo by zero on an
    // empty ring.
    if (count > 0)
        activeObjectIdx = (activeObjectIdx + step + count) % count;
    itemNumber = activeObjectIdx + 1;
    SetLock();
    showItem();
    menus::show(leftSide, true);
    menus::show(rightSide, true);
}

void SelectionHandler::LeftFun() {
    browse(-1);
}

void SelectionHandler::RightFun() {
    browse(1);
}

void SelectionHandler::BuyButton() {
    menus::click();
    const int price = currentPrice();
    const int balance = GameData::Coins();
    if (balance < price) {
        menus::show(lessCoins, true);
        return;
    }
    menus::show(buyButton, false);
    if (hidesPriceOnBuy())
        showPriceLabel(false);
    GameData::setCoins(balance - price);
    // Ownership must be marked before SetLock below, which reads it to swap the buy button for the
    // select button.
    own(itemNumber - 1);
    menus::show(itemPurechesed, true);
    SetLock();
    if (engine::Ref<SoundManager> manager = SoundManager::Instance())
        manager->UnlockSound();
}

void SelectionHandler::hideItemPurchesed() {
    menus::click();
    menus::show(itemPurechesed, false);
    menus::show(lessCoins, false);
}

void SelectionHandler::AddCoins() {
    AdsUtility::showRewardedVideo();
}

void SelectionHandler::AddCoins(int coins) {
    startRoutine(CoinsAnimator(coins));
}

// Nothing is added to the store here; the routine pays when its count ends.
void SelectionHandler::RewardedVideoComplete() {
    startRoutine(CoinsAnimator(rewardedCoins));
    menus::show(lessCoins, false);
}

// The label counts up and the store is paid when the count ends; what the count has not paid
// when the screen goes is paid then (onDisable).
engine::Routine SelectionHandler::CoinsAnimator(int coinsAmount) {
    const coins::OwedCoins::Ticket ticket = owed_.begin(coinsAmount);
    co_await engine::nextFrame();
    const int from = GameData::Coins();
    startRoutine(DelayedSoundFX(countUpDelay));
    const engine::Ref<engine::ui::Text> label = totalEarning;
    const engine::Ref<SelectionHandler> self(this);
    engine::tween::Tween countUp =
        coins::countUp(from, from + coinsAmount, countUpDelay, [label](const int& value) {
            engine::runLog().info(std::to_string(value));
            if (label)
                label->text = std::to_string(value);
        }).onComplete([self, ticket, coinsAmount] {
            if (!self)
                return;
            // Adds to the balance as it is now, not as it was at the start: if 250 drops to 200
            // during a count of 100, the store ends at 300. The ticket is then marked paid so that
            // onDisable does not pay it again.
            GameData::setCoins(GameData::Coins() + coinsAmount);
            self->owed_.paid(ticket);
        });
    owed_.track(ticket, countUp);
}

engine::Routine SelectionHandler::DelayedSoundFX(float delay) {
    return coins::tickSounds(delay);
}

} // namespace game
