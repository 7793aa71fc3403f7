#pragma once
// The typed front for the stored progress: coins, unlocked levels per chapter, completed
// chapters and the ownership of cars, bikes and weapons. Every call reads or writes the store
// at once (no caching), so a value written in one scene is seen by every later reader.
// Callers do the coin arithmetic; nothing here clamps or checks.

#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"

namespace game {

class GameData : public engine::Component {
  public:
    static int Coins();
    static void setCoins(int value);

    static int GetUnlockedLevels(int chapterIndex);
    // Stores `levels` as given: a smaller number lowers the unlocked count.
    static void UnlockLevel(int chapterIndex, int levels);
    static void UnlockChapter(int chapterIndex);

    // The stored integers themselves; callers compare with exactly 1.
    static int GetCarStatus(int carID);
    static void SetCarStatus(int carID);
    static int GetBikeStatus(int bikeID);
    static void SetBikeStatus(int bikeID);
    static int GetWeaponStatus(int weaponID);
    static void SetWeaponStatus(int weaponID);

    static void describe(engine::meta::TypeBuilder<GameData>& t);
};

} // namespace game
