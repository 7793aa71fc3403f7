#pragma once
// What the bike, car and weapon selection screens share: a ring of items browsed with left and
// right, each with a model and a details panel; an item not owned shows its price and a buy
// button; short of coins, a panel offers a rewarded video worth 100 coins, counted up on the
// balance label with the coin ticks. Each screen says how it reads and marks ownership, how it
// writes a price and where select and back lead.
//
// Item number n (1-based) is browse position n - 1 and selects prices[n - 1], the model and
// details panel at n - 1 and the ownership entry n - 1.

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sched/Routine.h"
#include "engine/ui/Text.h"
#include "game/menus/CoinCountUp.h"
#include "game/menus/MenuShared.h"

#include <string>
#include <vector>

namespace game {

class SelectionHandler : public engine::Component {
  public:
    // Each screen registers these four under its own names ("guns" or "buses", the item number
    // "vehcileNumber" or "GunNumber", the side panels' names).
    std::vector<menus::ObjectRef> items; // the item models, in browse order
    int itemNumber = 1;
    menus::ObjectRef leftSide;
    menus::ObjectRef rightSide;

    std::vector<menus::ObjectRef> specs;
    std::vector<int> prices;
    menus::ObjectRef buyButton;
    engine::Ref<engine::ui::Text> totalEarning;
    int activeObjectIdx = 0;
    menus::ObjectRef itemPurechesed;
    menus::ObjectRef lessCoins;
    menus::ObjectRef btnSelect;

    void LeftFun();
    void RightFun();
    void BuyButton();
    void hideItemPurchesed();
    void AddCoins(); // the watch-video button
    void AddCoins(int coins);
    void RewardedVideoComplete();
    void SetLock();
    // Shows only the current item's model and details panel.
    void showItem();
    engine::Routine CoinsAnimator(int coinsAmount);
    engine::Routine DelayedSoundFX(float delay);

    void onEnable() override;
    void onDisable() override;

    static constexpr int rewardedCoins = 100;
    static constexpr float countUpDelay = 1.f;

  protected:
    virtual bool owned(int index) const = 0;
    virtual void own(int index) = 0;
    virtual void showPrice(int price) = 0;
    virtual void showPriceLabel(bool shown) = 0;
    // The weapon screen also hides the price when an item is bought.
    virtual bool hidesPriceOnBuy() const { return false; }

    // Opens on item `item`; an item outside the ring (a stale stored choice) opens on the first
    // instead of indexing past it.
    void openAt(int item);
    int itemCount() const { return static_cast<int>(items.size()); }
    int currentPrice() const;

  private:
    void browse(int step);

    menus::RewardedSubscription rewarded_;
    coins::OwedCoins owed_;
};

// The shared part of each member's registration: fields and operations under the names the
// scene files use.
template <class T>
void describeSelection(engine::meta::TypeBuilder<T>& t, const char* itemsName,
                       const char* numberName, const char* leftName, const char* rightName) {
    t.field(itemsName, &SelectionHandler::items)
        .help("the item models, one per item, in browse order; the shown one is active")
        .field(numberName, &SelectionHandler::itemNumber)
        .help("the shown item's number, from 1")
        .field(leftName, &SelectionHandler::leftSide)
        .help("the left side panel, shown again on every browse step")
        .field(rightName, &SelectionHandler::rightSide)
        .help("the right side panel, shown again on every browse step")
        .field("specs", &SelectionHandler::specs)
        .help("the item details panels, in the order of the items; the shown item's is active")
        .field("prices", &SelectionHandler::prices)
        .help("each item's price in coins")
        .field("buyButton", &SelectionHandler::buyButton)
        .help("the buy button, shown while the current item is not owned")
        .field("totalEarning", &SelectionHandler::totalEarning)
        .help("the coin balance label")
        .field("activeObjectIdx", &SelectionHandler::activeObjectIdx)
        .help("the browse position, from 0")
        .field("itemPurechesed", &SelectionHandler::itemPurechesed)
        .help("the panel saying the item was bought")
        .field("lessCoins", &SelectionHandler::lessCoins)
        .help("the not-enough-coins panel, which offers a rewarded video")
        .field("btnSelect", &SelectionHandler::btnSelect)
        .help("the select button, shown while the current item is owned")
        .op("LeftFun", &SelectionHandler::LeftFun)
        .help("the left arrow: the previous item, wrapping round")
        .op("RightFun", &SelectionHandler::RightFun)
        .help("the right arrow: the next item, wrapping round")
        .op("BuyButton", &SelectionHandler::BuyButton)
        .help("buys the current item with coins, or says there are not enough")
        .op("hideItemPurchesed", &SelectionHandler::hideItemPurchesed)
        .help("closes the bought and not-enough-coins panels")
        // The registry names one operation per name: the watch-video button's is bound.
        .op("AddCoins", static_cast<void (SelectionHandler::*)()>(&SelectionHandler::AddCoins))
        .help("the watch-video button: asks for a rewarded video")
        .op("RewardedVideoComplete", &SelectionHandler::RewardedVideoComplete)
        .help("a rewarded video was watched to the end: pays 100 coins and closes the panel")
        .op("SetLock", &SelectionHandler::SetLock)
        .help("refreshes the buy, price and select controls for the current item")
        .op("CoinsAnimator", &SelectionHandler::CoinsAnimator)
        .help("routine: pays the coins given and counts the balance label up over a second")
        .op("DelayedSoundFX", &SelectionHandler::DelayedSoundFX)
        .help("routine: after the real seconds given plays the six coin ticks");
}

} // namespace game
