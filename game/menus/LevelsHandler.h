#pragma once
// The chapter and level selection screen: a chapter panel, and a level panel showing the chosen
// chapter's levels as a scrolling row of buttons. Unlocked levels can be pressed, every level
// below the highest unlocked one carries its badge, and the badge of the level just won grows
// in piece by piece. A rewarded video unlocks the next level. Choosing a level records it and
// leaves, behind the loading overlay, for the first selection screen of the chapter's route.

#include "engine/EngineFwd.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sched/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "game/menus/MenuShared.h"

#include <optional>
#include <vector>

namespace game {

class LevelsHandler : public engine::Component {
  public:
    engine::Ref<engine::ui::ScrollRect> scrollrect; // the shown chapter's, set on every refresh
    menus::ObjectRef Load_Screen;
    menus::ObjectRef modeSelectionScreen;
    menus::ObjectRef levelSelectionScreen;
    engine::Ref<engine::ui::Slider> loadingSlider;
    std::vector<engine::Ref<engine::ui::Button>> LevelButtons; // rebuilt on every refresh
    menus::ObjectRef unlockLevels;
    engine::Ref<engine::audio::AudioSource> fireSound;
    // One per chapter: a horizontal scroll view whose first child's first child holds the level
    // buttons, level 1 first; a button's first child is its badge, the badge's children its
    // pieces.
    std::vector<menus::ObjectRef> modes;

    void SelectChapter(int index);
    void LevelStatus();
    void UnlockNextLevelClicked();
    void RewardedVideoComplete();
    void PlayLevel(int level);
    void BackBtn();
    void BackToModeSelection();
    engine::Routine DelayedNativeSizes();
    engine::Routine LevelStart(int sceneIndex);

    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void describe(engine::meta::TypeBuilder<LevelsHandler>& t);

    // The scene after the level list for a chapter and level, if the pair has a route.
    static std::optional<int> nextScene(int chapter, int level);

    static constexpr int levelStartPlacement = 5;
    static constexpr float loadingFillTime = 3.f;
    static constexpr float adDelay = 1.f;   // real seconds after the overlay shows
    static constexpr float loadDelay = 3.f; // real seconds after the ad
    static constexpr float badgeFirstPieceDelay = 0.75f;
    static constexpr float badgePieceGap = 0.25f;
    static constexpr float badgePieceTime = 0.25f;
    static constexpr int fullChapter = 10;

  private:
    void animateBadge(engine::ui::Button& button);

    menus::RewardedSubscription rewarded_;
};

} // namespace game
