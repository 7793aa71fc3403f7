/*
 * Keeps the daily bonus's progress in the run's preference store: a flag, the index of the next
 * reward and the text of the last claim's moment. DailyBonus reads and writes them through these
 * static functions, which hold no copy, so a read goes to the store each time. Values pass through
 * unchecked; keeping them in range and in the right form is up to the caller.
 */
#include "game/presentation/DailyBonusRecords.h"

#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

// The flag works opposite to how its key reads: DailyBonus goes on to an offer at 1 and stops at
// any other value.
constexpr int kDontShowAgainDefault = 1;
constexpr int kNumberDefault = 0;

engine::Prefs& prefs() {
    return engine::runPrefs();
}

} // namespace

// The amount is read only for coin rewards; a WeaponUnlock record can leave it at 0.
void Bonus::describe(engine::meta::TypeBuilder<Bonus>& t) {
    t.field("bonusType", &Bonus::bonusType)
        .help("the kind of reward: coins or a weapon")
        .field("integer", &Bonus::integer)
        .help("the coins given, for a coin reward")
        .field("bonusButton", &Bonus::bonusButton)
        .help("the day's button in the dialog, tinted to show the offer");
}

// The key functions return fresh strings for the registered properties; the accessors below use
// the key constants directly.
std::string Constants::DAILY_BONUS_DONT_SHOW_AGAIN() {
    return std::string(keys::DailyBonusDontShowAgain);
}
std::string Constants::DAILY_BONUS_NUMBER() {
    return std::string(keys::DailyBonusNumber);
}
std::string Constants::DAILY_BONUS_LAST_TIME() {
    return std::string(keys::DailyBonusLastTime);
}

void Constants::SetDailyBonusDontShowAgain(int value) {
    prefs().setInt(keys::DailyBonusDontShowAgain, value);
}
int Constants::GetDailyBonusDontShowAgain() {
    return prefs().getInt(keys::DailyBonusDontShowAgain, kDontShowAgainDefault);
}
// Does not wrap the index. GiveBonus does that before calling: in a cycle of 7, claiming index 6
// stores 0.
void Constants::SetDailyBonusNumber(int value) {
    prefs().setInt(keys::DailyBonusNumber, value);
}
int Constants::GetDailyBonusNumber() {
    return prefs().getInt(keys::DailyBonusNumber, kNumberDefault);
}
// Expects the text made by lastclaim::encode, since its decoder takes no other form.
void Constants::SetDailyBonusLastTime(std::string value) {
    prefs().setString(keys::DailyBonusLastTime, value);
}
std::string Constants::GetDailyBonusLastTime() {
    return prefs().getString(keys::DailyBonusLastTime);
}

void Constants::describe(engine::meta::TypeBuilder<Constants>& t) {
    t.staticProperty("DAILY_BONUS_DONT_SHOW_AGAIN", &Constants::DAILY_BONUS_DONT_SHOW_AGAIN)
        .help("the store key of the claim flag")
        .staticProperty("DAILY_BONUS_NUMBER", &Constants::DAILY_BONUS_NUMBER)
        .help("the store key of the next reward's index")
        .staticProperty("DAILY_BONUS_LAST_TIME", &Constants::DAILY_BONUS_LAST_TIME)
        .help("the store key of the last claim's moment")
        .staticOp("SetDailyBonusDontShowAgain", &Constants::SetDailyBonusDontShowAgain)
        .help("stores the claim flag: 1 a reward may be offered, 0 this one was claimed")
        .staticOp("GetDailyBonusDontShowAgain", &Constants::GetDailyBonusDontShowAgain)
        .help("the claim flag, 1 when absent")
        .staticOp("SetDailyBonusNumber", &Constants::SetDailyBonusNumber)
        .help("stores the index of the next reward of the cycle")
        .staticOp("GetDailyBonusNumber", &Constants::GetDailyBonusNumber)
        .help("the index of the next reward of the cycle, 0 when absent")
        .staticOp("SetDailyBonusLastTime", &Constants::SetDailyBonusLastTime)
        .help("stores the moment of the last claim")
        .staticOp("GetDailyBonusLastTime", &Constants::GetDailyBonusLastTime)
        .help("the moment of the last claim, empty when absent");
}

} // namespace game
