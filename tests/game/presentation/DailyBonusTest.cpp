// The daily bonus's start-up check against the stored state it finds (a three-day cycle), and
// what a claim of each kind stores.
#include "game/presentation/DailyBonus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/DailyBonusRecords.h"
#include "game/presentation/LastClaimTime.h"
#include "game/presentation/TimeManagement.h"
#include "game/state/GameData.h"
#include "game/state/PrefKeys.h"
#include "tests/game/presentation/PresentationFixture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using game::BonusType;
using game::Constants;
using game::DailyBonus;
using game::TimeManagement;

// Runs the dialog's start-up check and its claims against a fixed clock and stored preferences. A
// test first writes the state left by an earlier session, then builds the dialog, lets the check's
// one-second wait pass, and reads which reward is on offer. That order is essential, since the
// dialog has to find the stored values when it starts. Claims are verified through the same
// preferences, and a later session is imitated by moving the clock and starting a new run.
constexpr std::int64_t kHour = 3600 * TimeManagement::kMicrosPerSecond;
constexpr std::int64_t kNow = 1'798'016'400 * TimeManagement::kMicrosPerSecond; // 2026-12-23T09:00Z

class DailyBonusTest : public test::PresentationFixture {
  protected:
    // Sets the clock to the moment that store() counts back from. The same 60 is passed to the
    // decoding of a claim further down, so both sides agree on it.
    DailyBonusTest() { clock.set(kNow, 60); }

    // The stored state a start finds: the flag and next number when given, a claim `ago`
    // before now when given, else `storedText` when given.
    struct Stored {
        std::optional<int> flag;
        std::optional<int> number;
        std::optional<std::int64_t> ago;
        std::optional<std::string> storedText;
    };
    // A value that is not given leaves its key unwritten, which is how a first run is described.
    // When both are given, ago wins over the text. A negative ago puts the claim in the future:
    // -25 hours is stored as 25 hours after kNow.
    void store(const Stored& s) {
        if (s.flag)
            Constants::SetDailyBonusDontShowAgain(*s.flag);
        if (s.number)
            Constants::SetDailyBonusNumber(*s.number);
        if (s.ago)
            Constants::SetDailyBonusLastTime(
                std::to_string(game::lastclaim::encodeValue(kNow - *s.ago)));
        else if (s.storedText)
            Constants::SetDailyBonusLastTime(*s.storedText);
    }

    // The main menu's dialog: its root and close button off, three day buttons in a row.
    DailyBonus& dialog() {
        make<TimeManagement>("TimeKeeper");
        engine::GameObject& root = spawn("Dialog");
        // The root starts hidden, so offered() can become true only when the check shows it. The
        // close button starts off too, which lets a test tell whether the countdown state switched
        // it on.
        root.setActive(false);
        engine::GameObject& cross = spawn("Close", &root);
        cross.setActive(false);
        remaining_ = spawn("Remaining", &root).addComponent<engine::ui::Text>();
        std::vector<game::Bonus> days;
        const BonusType kinds[] = {BonusType::Coins, BonusType::Coins, BonusType::WeaponUnlock};
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& day = spawn("Day" + std::to_string(i + 1), &root);
            day.addComponent<engine::ui::Image>();
            game::Bonus bonus;
            bonus.bonusType = kinds[i];
            bonus.integer = 100 * (i + 1);
            bonus.bonusButton = day.addComponent<engine::ui::Button>();
            bonus.bonusButton->interactable =
                false; // as the scene has them: only an offer opens one
            days.push_back(bonus);
        }
        return make<DailyBonus>("DailyBonus", [&](DailyBonus& d) {
            d.dailyBonusUIObject = &root;
            d.crossButton = &cross;
            d.remainingDaysText = {remaining_};
            d.dailyBonuses = days;
            d.currentBonus = -1; // so an offer of reward 0 shows
        });
    }
    static bool offered(const DailyBonus& d) { return d.dailyBonusUIObject->activeSelf(); }
    // The index must be a day of the cycle, 0 to 2 here; it is not checked.
    static bool pressable(const DailyBonus& d, int i) {
        return d.dailyBonuses[static_cast<std::size_t>(i)].bonusButton->interactable;
    }
    // A missing text gives "(none)", which keeps it apart from a text that exists but is empty.
    std::string remaining() const { return remaining_.get() ? remaining_->text : "(none)"; }

    engine::Ref<engine::ui::Text> remaining_;
};

} // namespace

// The state table of the check, one start each; "offer" is the reward shown, -1 for none.
TEST_F(DailyBonusTest, TheStartUpCheckOffersByTheWholeDaysSinceTheLastClaim) {
    struct Case {
        const char* what;
        Stored stored;
        int offer;
        bool closeShown; // the countdown state ran first
        const char* remainingDays;
    };
    // Each row stores flag, number, age and text, in that order. Days are counted whole: 24 h less
    // a minute is zero days and no offer, 48 h less a minute is one day and offers the stored
    // number, and 48 h is two days and goes back to reward 0. The remaining days read 3 minus the
    // number while waiting, as in 3 - 1 = 2, and 2 minus the number on an offer, as in 2 - 1 = 1.
    const std::vector<Case> cases = {
        {"first run", {}, 0, true, "2"},
        {"claimed an hour ago", {0, 1, 1 * kHour, {}}, -1, true, "2"},
        {"claimed 23 h 59 min ago", {0, 2, 24 * kHour - 60'000'000, {}}, -1, true, "1"},
        {"claimed a day ago", {0, 1, 24 * kHour, {}}, 1, false, "1"},
        {"claimed 47 h 59 min ago, flag already set",
         {1, 2, 48 * kHour - 60'000'000, {}},
         2,
         false,
         "0"},
        {"claimed two days ago", {0, 2, 48 * kHour, {}}, 0, false, "2"},
        {"claim a day and more ahead (clock set back)", {0, 1, -25 * kHour, {}}, -1, false, ""},
        {"claim stored as bad text, flag claimed", {0, 1, {}, "12:00"}, 0, true, "2"},
    };
    for (const Case& c : cases) {
        // The keys are removed before each case, since a value left by the previous one would
        // otherwise pass for stored state in a row that leaves it out.
        for (std::string_view key : {game::keys::DailyBonusDontShowAgain,
                                     game::keys::DailyBonusNumber, game::keys::DailyBonusLastTime})
            prefs.deleteKey(key);
        newRun();
        store(c.stored);
        DailyBonus& d = dialog();
        seconds(0.75);
        EXPECT_FALSE(offered(d)) << c.what << ": not before the second";
        // Brings the total to 2.5 s, past the first check at one second and the repeated one at
        // two.
        seconds(1.75); // a restarted cycle checks once more, a second later
        EXPECT_EQ(offered(d) ? d.currentBonus : -1, c.offer) << c.what;
        EXPECT_EQ(d.crossButton->activeSelf(), c.closeShown) << c.what;
        EXPECT_EQ(remaining(), c.remainingDays) << c.what;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pressable(d, i), offered(d) && i == c.offer) << c.what << ", day " << i;
    }
}

TEST_F(DailyBonusTest, TwoDaysLateTheCycleRestartsAndForgetsTheClaim) {
    // Fifty hours are two whole days, one more than a claim may be late. The stored number 2 and
    // the flag 0 both differ from the values expected afterwards, so the reset is visible.
    store({0, 2, 50 * kHour, {}});
    DailyBonus& d = dialog();
    seconds(1.5);
    EXPECT_FALSE(offered(d)) << "the restarted check waits its second again";
    seconds(1);
    EXPECT_EQ(Constants::GetDailyBonusNumber(), 0);
    EXPECT_FALSE(prefs.hasKey(game::keys::DailyBonusLastTime));
    EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 1);
    EXPECT_TRUE(offered(d));
    EXPECT_EQ(d.currentBonus, 0);
}

TEST_F(DailyBonusTest, TheOfferedDayIsLitAndPulsesTheOthersDimmed) {
    DailyBonus& d = dialog();
    seconds(1.5);
    ASSERT_TRUE(offered(d));
    engine::GameObject& first = d.dailyBonuses[0].bonusButton->gameObject();
    engine::GameObject& second = d.dailyBonuses[1].bonusButton->gameObject();
    EXPECT_FLOAT_EQ(first.getComponent<engine::ui::Image>()->color.a, 1.f);
    EXPECT_FLOAT_EQ(second.getComponent<engine::ui::Image>()->color.a, DailyBonus::kDimmedAlpha);
    // Gives the pulse time to enlarge the first button; the second must keep its scale of exactly
    // 1.
    seconds(0.5);
    EXPECT_GT(first.transform().localScale().x, 1.f);
    EXPECT_FLOAT_EQ(second.transform().localScale().x, 1.f);
}

// Each claim stores the flag, the moment and the next number; the last day unlocks the second
// items and sends the cycle back to its first day, keeping the moment.
TEST_F(DailyBonusTest, ClaimsStoreTheNextDayAndTheLastOneRestartsTheCycle) {
    // Thirty hours are one whole day, so the stored number 2, the last day of the cycle, is on
    // offer.
    store({1, 2, 30 * kHour, {}});
    DailyBonus& d = dialog();
    seconds(1.5);
    ASSERT_EQ(d.currentBonus, 2);
    d.GiveBonus(2);
    EXPECT_FALSE(offered(d));
    EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 0);
    // The number after 2 would be 3, which is past the end of a three-day cycle, so 0 is stored.
    EXPECT_EQ(Constants::GetDailyBonusNumber(), 0);
    const std::optional<std::int64_t> claimed =
        game::lastclaim::decode(Constants::GetDailyBonusLastTime(), 60);
    ASSERT_TRUE(claimed.has_value());
    // The clock has moved on with the 1.5 s already played, so the claim is checked against a
    // two-second window and not an exact moment.
    EXPECT_GE(*claimed, kNow);
    EXPECT_LE(*claimed, kNow + 2 * TimeManagement::kMicrosPerSecond);
    // Numbering starts at 0, so index 1 is the second bike, car and weapon.
    EXPECT_EQ(game::GameData::GetBikeStatus(1), 1);
    EXPECT_EQ(game::GameData::GetCarStatus(1), 1);
    EXPECT_EQ(game::GameData::GetWeaponStatus(1), 1);
    seconds(1.5);
    EXPECT_FALSE(offered(d)) << "the same day";
    EXPECT_EQ(remaining(), "3");

    // The claim was made within two seconds of kNow, so 25 hours later one whole day has passed
    // but not two. Nothing is stored by hand this time: the check works from what the claim itself
    // left behind.
    clock.set(kNow + 25 * kHour, 60);
    newRun();
    DailyBonus& next = dialog();
    seconds(1.5);
    EXPECT_TRUE(offered(next));
    EXPECT_EQ(next.currentBonus, 0);
}

TEST_F(DailyBonusTest, AClaimOutsideTheCycleDoesNothing) {
    DailyBonus& d = dialog();
    seconds(1.5);
    // One past the last index, then one below the first. A refused claim must leave the offer open
    // and write no claim time.
    d.GiveBonus(3);
    d.GiveBonus(-1);
    EXPECT_TRUE(offered(d));
    EXPECT_FALSE(prefs.hasKey(game::keys::DailyBonusLastTime));
}
