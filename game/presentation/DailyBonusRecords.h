#pragma once
// The daily bonus's stored state and editor records: `Constants` names the three keys and
// reads and writes them; a `Bonus` is one day of the cycle.

#include "engine/EngineFwd.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

#include <string>

namespace game {

enum class BonusType : int { Coins = 0, WeaponUnlock = 1 };

struct Bonus {
    BonusType bonusType = BonusType::Coins;
    int integer = 0; // coins, for a Coins reward
    engine::Ref<engine::ui::Button> bonusButton;

    static void describe(engine::meta::TypeBuilder<Bonus>& t);
};

class Constants {
  public:
    static std::string DAILY_BONUS_DONT_SHOW_AGAIN();
    static std::string DAILY_BONUS_NUMBER();
    static std::string DAILY_BONUS_LAST_TIME();

    static void SetDailyBonusDontShowAgain(int value);
    static int GetDailyBonusDontShowAgain(); // 1 when absent: a reward may be offered
    static void SetDailyBonusNumber(int value);
    static int GetDailyBonusNumber(); // 0 when absent
    static void SetDailyBonusLastTime(std::string value);
    static std::string GetDailyBonusLastTime(); // empty when absent

    static void describe(engine::meta::TypeBuilder<Constants>& t);
};

} // namespace game
