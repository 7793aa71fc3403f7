/*
 * Decides whether a daily reward can be claimed and carries the claim through. Control runs in a
 * loop: StartTheProcess picks the countdown or an offer, SetupBonus records currentBonus and
 * DelayedDailyBonus shows it, and GiveBonus pays, stores the claim and starts the check again.
 * Between runs the state lives in the stored number, flag and moment reached through Constants,
 * while the days passed come from the time keeper's last measurement. A claim therefore has to be
 * stored before the keeper measures again, and that has to happen before the next check reads the
 * result.
 */
#include "game/presentation/DailyBonus.h"

#include "engine/core/WallClock.h"
#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/CoinCountUp.h"
#include "game/menus/MainMenuHandler.h"
#include "game/presentation/CoinAnimationManager.h"
#include "game/presentation/LastClaimTime.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/TimeManagement.h"
#include "game/state/GameData.h"
#include "game/state/PrefKeys.h"

#include <string>

namespace game {

namespace {

constexpr int kEndless = -1;
constexpr int kSecondItem = 1; // the WeaponUnlock reward's bike, car and gun (zero-based)
constexpr engine::Color kLit{1.f, 1.f, 1.f, 1.f};
// White at lower alpha, so the tint changes only the opacity of an image and not its hue.
constexpr engine::Color kDimmed{1.f, 1.f, 1.f, DailyBonus::kDimmedAlpha};

// Looked up at each use because the manager may not exist; the result can be null, and callers
// test it before playing.
SoundManager* sounds() {
    return SoundManager::Instance().get();
}

bool claimStored() {
    return TimeManagement::storedLastClaim(false).has_value();
}

} // namespace

void DailyBonus::start() {
    startRoutine(StartTheProcess());
}

std::int64_t DailyBonus::measuredDays() {
    const TimeManagement* keeper = TimeManagement::instance().get();
    return keeper ? TimeManagement::wholeDays(keeper->bonusTimeDifference) : 0;
}

// The countdown is set up first and an offer, if one is due, comes after it. When nothing is
// measured and no claim is stored, both run in the same pass: the offer's routine resumes on a
// later frame and makes its button pressable again after the countdown turned them all off.
engine::Routine DailyBonus::StartTheProcess() {
    co_await engine::seconds(kCheckDelaySeconds);
    if (measuredDays() == 0)
        ShowTimerWithNextBonus(Constants::GetDailyBonusNumber());
    // Without a readable claim the first reward is offered whatever the flag says: a claimed
    // flag next to a damaged moment would otherwise never offer anything again.
    if (!claimStored()) {
        SetupBonus(0);
        co_return;
    }
    if (Constants::GetDailyBonusDontShowAgain() != 1)
        co_return;
    // With 3 stored as the next number, one day offers reward 3, two days or more go back to
    // reward 0, and zero days leave the countdown set above as it is.
    const std::int64_t days = measuredDays();
    if (days == 1)
        SetupBonus(Constants::GetDailyBonusNumber());
    else if (days >= 2)
        ResetDailyBonus();
}

engine::Routine DailyBonus::DelayedDailyBonus() {
    co_await engine::nextFrame();
    engine::setActive(dailyBonusUIObject, true);
    if (SoundManager* s = sounds())
        s->WhooshSound();
    ArrangeCurrentBonus();
}

void DailyBonus::DailyBonusToggle(bool value) {
    if (SoundManager* s = sounds())
        s->PlayClickSound();
    engine::setActive(dailyBonusUIObject, value);
}

// Gives null for an index outside the cycle as well as for a day without a button, so the callers
// need only the one null test and no range check of their own.
engine::ui::Button* DailyBonus::buttonOf(int index) const {
    if (index < 0 || index >= cycleLength())
        return nullptr;
    return dailyBonuses[static_cast<std::size_t>(index)].bonusButton.get();
}

void DailyBonus::setPressable(int index, bool pressable) const {
    if (engine::ui::Button* button = buttonOf(index))
        button->interactable = pressable;
}

void DailyBonus::setRemainingDays(int remaining) const {
    for (const engine::Ref<engine::ui::Text>& text : remainingDaysText)
        if (engine::ui::Text* t = text.get())
            t->text = std::to_string(remaining);
}

// Between offers no day pulses: the pulse marks the reward that can be taken now.
void DailyBonus::ShowTimerWithNextBonus(int bonusNumber) {
    engine::setActive(crossButton, true);
    const MainMenuHandler* menu = MainMenuHandler::instance().get();
    for (int i = 0; i < cycleLength(); ++i) {
        setPressable(i, false);
        // The pulse loops without end, so it has to be killed here; the scale then goes back to 1
        // because the tween may have been stopped anywhere on its way to 1.1.
        if (engine::ui::Button* button = buttonOf(i)) {
            engine::tween::killTweensOf(button->gameObject());
            button->transform().setLocalScale(engine::Vec3(1.f));
        }
        const auto label = static_cast<std::size_t>(i);
        // The last day has no label of its own, and a missing menu or a shorter label list just
        // skips the badge.
        if (i >= cycleLength() - 1 || !menu || label >= menu->remainingTimeText.size())
            continue;
        if (const engine::ui::Text* timer = menu->remainingTimeText[label].get())
            if (engine::GameObject* badge = timer->gameObject().parent())
                badge->setActive(bonusNumber == i + 1);
    }
    setRemainingDays(cycleLength() - Constants::GetDailyBonusNumber());
}

void DailyBonus::SetupBonus(int bonusNumber) {
    currentBonus = bonusNumber;
    // The reward on offer is not counted as remaining: in a cycle of 7, offering index 2 shows 4,
    // for indices 3 to 6.
    setRemainingDays(cycleLength() - bonusNumber - 1);
    startRoutine(DelayedDailyBonus());
}

// Deleting the moment is what ends the restart. The keeper does not measure again here, so the day
// count would still be two or more and the next check would come straight back; without a stored
// claim it offers reward 0 instead.
void DailyBonus::ResetDailyBonus() {
    Constants::SetDailyBonusNumber(0);
    engine::runPrefs().deleteKey(keys::DailyBonusLastTime);
    startRoutine(StartTheProcess());
}

// Goes over every day, not just the one on offer, so whatever an earlier offer or countdown left
// on the buttons is overwritten.
void DailyBonus::ArrangeCurrentBonus() {
    for (int i = 0; i < cycleLength(); ++i) {
        setPressable(i, i == currentBonus);
        SetColor(i, i == currentBonus ? kLit : kDimmed);
    }
    if (engine::ui::Button* button = buttonOf(currentBonus)) {
        // Any earlier pulse is removed first, or a second arrangement would leave two endless
        // tweens driving the same scale.
        engine::tween::killTweensOf(button->gameObject());
        engine::tween::scale(button->gameObject(), kPulseScale, kPulseSeconds)
            .loops(kEndless, engine::tween::LoopType::Yoyo);
    }
}

void DailyBonus::SetColor(int index, engine::Color newColor) {
    engine::ui::Button* button = buttonOf(index);
    if (!button)
        return;
    for (engine::ui::Image* image :
         button->gameObject().getComponentsInChildren<engine::ui::Image>())
        image->color = newColor;
}

void DailyBonus::payCoins(const Bonus& bonus) const {
    if (MainMenuHandler* menu = world().findFirst<MainMenuHandler>()) {
        // The claim written next waits for the count-up's last coins: one commit holds both.
        engine::runPrefs().holdCommits(coins::rewardCommitHold);
        menu->AddCoins(bonus.integer);
    }
    // The coin marker is decoration apart from the amount: without the manager or the button it is
    // skipped, and the coins added above stay added.
    CoinAnimationManager* coins = CoinAnimationManager::instance().get();
    const engine::ui::Button* button = bonus.bonusButton.get();
    if (coins && button)
        coins->SpawnCoins(button->transform().position());
}

void DailyBonus::unlockSecondItems() const {
    GameData::SetBikeStatus(kSecondItem);
    GameData::SetCarStatus(kSecondItem);
    GameData::SetWeaponStatus(kSecondItem);
    for (const engine::Ref<engine::GameObject>& notice : unlockedDialog)
        engine::setActive(notice, true);
}

void DailyBonus::GiveBonus(int bonusID) {
    if (bonusID < 0 || bonusID >= cycleLength())
        return; // a binding past the cycle pays nothing
    if (SoundManager* s = sounds())
        s->PlayClickSound();
    const Bonus& bonus = dailyBonuses[static_cast<std::size_t>(bonusID)];
    if (bonus.bonusType == BonusType::WeaponUnlock)
        unlockSecondItems();
    else
        payCoins(bonus);
    // Turned off at once so the same button cannot be pressed again for a second payment while the
    // dialog is closing.
    setPressable(bonusID, false);
    Constants::SetDailyBonusDontShowAgain(0);
    Constants::SetDailyBonusLastTime(lastclaim::encode(engine::runClock()));
    // The last reward keeps its moment and sends the cycle back to its start, a day later.
    Constants::SetDailyBonusNumber(bonusID + 1 < cycleLength() ? bonusID + 1 : 0);
    // Measures against the moment just stored. Otherwise the check started below would still read
    // the day count that led to this offer and would not show the countdown.
    if (TimeManagement* keeper = TimeManagement::instance().get())
        keeper->GetTheTimeDifference();
    startRoutine(StartTheProcess());
    engine::setActive(dailyBonusUIObject, false);
}

void DailyBonus::describe(engine::meta::TypeBuilder<DailyBonus>& t) {
    using D = DailyBonus;
    t.field("dailyBonusUIObject", &D::dailyBonusUIObject)
        .help("the daily bonus dialog")
        .field("crossButton", &D::crossButton)
        .help("the dialog's close button, shown while there is nothing to claim")
        .field("remainingDaysText", &D::remainingDaysText)
        .help("the labels showing how many rewards are left in the cycle")
        .field("unlockedDialog", &D::unlockedDialog)
        .help("the notices shown after a weapon is given")
        .field("dailyBonuses", &D::dailyBonuses)
        .help("the cycle's rewards, in day order")
        .field("currentBonus", &D::currentBonus)
        .help("the index of the reward on offer")
        .op("StartTheProcess", &D::StartTheProcess)
        .help("routine: the check at start: the countdown, an offer, or a new cycle")
        .op("DelayedDailyBonus", &D::DelayedDailyBonus)
        .help("routine: opens the dialog a frame later with the offer highlighted")
        .op("DailyBonusToggle", &D::DailyBonusToggle)
        .help("opens (true) or closes the dialog, with a click")
        .op("ShowTimerWithNextBonus", &D::ShowTimerWithNextBonus)
        .help("shows the countdown to the reward given, with the close button")
        .op("SetupBonus", &D::SetupBonus)
        .help("prepares the offer of the reward given")
        .op("ResetDailyBonus", &D::ResetDailyBonus)
        .help("starts the cycle again from its first reward")
        .op("ArrangeCurrentBonus", &D::ArrangeCurrentBonus)
        .help("makes only the reward on offer pressable, lit and pulsing; the others dimmed")
        .op("SetColor", &D::SetColor)
        .help("tints the reward given's button and every image under it")
        .op("GiveBonus", &D::GiveBonus)
        .help("a reward button: claims the reward given (coins or a weapon) and starts the "
              "countdown");
}

} // namespace game
