#pragma once
// The master table of every persistent key the game uses, with its type and default.
// Keys are case-sensitive. A pattern key is its prefix followed directly by the decimal text
// of the index (no padding, nothing in between): "UnlockedLevels_" + 2 -> "UnlockedLevels_2".

#include <string>
#include <string_view>

namespace game::keys {

// Progress, reached only through GameData.
inline constexpr std::string_view Coins = "Coins"; // int, 83,886,080
inline constexpr int CoinsDefault = 83'886'080;
inline constexpr std::string_view UnlockedLevels =
    "UnlockedLevels_"; // + chapter; int, 1 (10 for chapter 3)
inline constexpr std::string_view ChapterLockStatus = "ChapterLockStatus"; // + chapter; int, 0
inline constexpr std::string_view CarID = "CarID_";               // + car; int, 1 for 0 else 0
inline constexpr std::string_view BikeID = "BikeID_";             // + bike; int, 1 for 0 else 0
inline constexpr std::string_view WeaponStatus = "WeaponStatus_"; // + weapon; int, 1 for 0 else 0

// Read and written directly by the screens that own them.
inline constexpr std::string_view Gun = "Gun"; // + number; int, 0
inline constexpr std::string_view CurrentWeaponIndexWS = "CurrentWeapon_IndexWS"; // int, 1
inline constexpr std::string_view CurrentWeaponIndex = "CurrentWeapon_Index";     // int, 1
inline constexpr std::string_view IsDirect = "IS_DIRECT";                         // int, 0
inline constexpr std::string_view BackFromGP = "BackFromGP";                      // int, 0
inline constexpr std::string_view LevelCardAnimation = "LEVEL_CARD_ANIMATION";    // int, 0
inline constexpr std::string_view MusicVolume = "MusicVolume";                    // float, 1
inline constexpr std::string_view SoundVolume = "SoundVolume";                    // float, 0.4
inline constexpr std::string_view NoOfTimesPlayed = "NO_OF_TIMES_PLAYED";         // int, 0
inline constexpr std::string_view RatingResponse = "RATING_RESPONSE";             // int, 2
inline constexpr std::string_view DailyBonusDontShowAgain = "DAILY_BONUS_DONT_SHOW_AGAIN"; // int, 1
inline constexpr std::string_view DailyBonusNumber = "DAILY_BONUS_NUMBER_";                // int, 0
inline constexpr std::string_view DailyBonusLastTime = "DAILY_BONUS_LAST_TIME_"; // string, absent
inline constexpr std::string_view ConsentAccepted = "ConsentAccepted";           // int, 0
inline constexpr std::string_view ConsentGiven = "ConsentGiven"; // int, absent (no); 1 yes, 0 no

// A pattern key: the prefix followed by the decimal index.
inline std::string indexed(std::string_view prefix, int index) {
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}

} // namespace game::keys
