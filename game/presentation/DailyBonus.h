#pragma once
// The daily bonus dialog of the main menu. A second after the screen starts it reads how long
// ago the last claim was (the time keeper measured it): under a day it shows the countdown
// state (no reward pressable, the badge on the next reward); a whole day offers the next
// reward; two or more restart the cycle at its first reward. The offer opens the dialog a
// frame later with the offered day lit and pulsing; pressing it pays the reward (coins through
// the main menu's count-up with a coin marker, or the second bike, car and gun) and closes it.
//
// After the last reward of the cycle has been claimed, the claim's moment is kept and the next
// number goes back to 0, so the day after it offers the first reward again.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sched/Routine.h"
#include "engine/ui/Text.h"
#include "game/presentation/DailyBonusRecords.h"

#include <cstdint>
#include <vector>

namespace game {

class DailyBonus : public engine::Component {
  public:
    static constexpr double kCheckDelaySeconds = 1.0;
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 1.f;
    static constexpr float kDimmedAlpha = 0.67f;

    engine::Ref<engine::GameObject> dailyBonusUIObject;
    engine::Ref<engine::GameObject> crossButton;
    std::vector<engine::Ref<engine::ui::Text>> remainingDaysText;
    std::vector<engine::Ref<engine::GameObject>> unlockedDialog;
    std::vector<Bonus> dailyBonuses;
    int currentBonus = 0;

    void start() override;

    engine::Routine StartTheProcess();
    engine::Routine DelayedDailyBonus();
    void DailyBonusToggle(bool value);
    void ShowTimerWithNextBonus(int bonusNumber);
    void SetupBonus(int bonusNumber);
    void ResetDailyBonus();
    void ArrangeCurrentBonus();
    void SetColor(int index, engine::Color newColor);
    void GiveBonus(int bonusID);

    static void describe(engine::meta::TypeBuilder<DailyBonus>& t);

  private:
    int cycleLength() const { return static_cast<int>(dailyBonuses.size()); }
    engine::ui::Button* buttonOf(int index) const;
    void setPressable(int index, bool pressable) const;
    void setRemainingDays(int remaining) const;
    void payCoins(const Bonus& bonus) const;
    void unlockSecondItems() const;
    // Whole days from the last claim to the time keeper's measurement (0 without a keeper).
    static std::int64_t measuredDays();
};

} // namespace game
