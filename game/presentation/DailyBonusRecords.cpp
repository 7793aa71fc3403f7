#include "game/presentation/DailyBonusRecords.h"

#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

constexpr int kDontShowAgainDefault = 1;
constexpr int kNumberDefault = 0;

engine::Prefs& prefs() {
    return engine::runPrefs();
}

} // namespace

void Bonus::describe(engine::meta::TypeBuilder<Bonus>& t) {
    t.field("bonusType", &Bonus::bonusType)
        .field("integer", &Bonus::integer)
        .field("bonusButton", &Bonus::bonusButton);
}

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
void Constants::SetDailyBonusNumber(int value) {
    prefs().setInt(keys::DailyBonusNumber, value);
}
int Constants::GetDailyBonusNumber() {
    return prefs().getInt(keys::DailyBonusNumber, kNumberDefault);
}
void Constants::SetDailyBonusLastTime(std::string value) {
    prefs().setString(keys::DailyBonusLastTime, value);
}
std::string Constants::GetDailyBonusLastTime() {
    return prefs().getString(keys::DailyBonusLastTime);
}

void Constants::describe(engine::meta::TypeBuilder<Constants>& t) {
    t.staticProperty("DAILY_BONUS_DONT_SHOW_AGAIN", &Constants::DAILY_BONUS_DONT_SHOW_AGAIN)
        .staticProperty("DAILY_BONUS_NUMBER", &Constants::DAILY_BONUS_NUMBER)
        .staticProperty("DAILY_BONUS_LAST_TIME", &Constants::DAILY_BONUS_LAST_TIME)
        .staticOp("SetDailyBonusDontShowAgain", &Constants::SetDailyBonusDontShowAgain)
        .staticOp("GetDailyBonusDontShowAgain", &Constants::GetDailyBonusDontShowAgain)
        .staticOp("SetDailyBonusNumber", &Constants::SetDailyBonusNumber)
        .staticOp("GetDailyBonusNumber", &Constants::GetDailyBonusNumber)
        .staticOp("SetDailyBonusLastTime", &Constants::SetDailyBonusLastTime)
        .staticOp("GetDailyBonusLastTime", &Constants::GetDailyBonusLastTime);
}

} // namespace game
