/*
 * Runs the chapter and level panels and starts the way into a level. SelectChapter records the
 * chapter and calls LevelStatus, which rebuilds the button list and shows progress from GameData;
 * a completed rewarded video unlocks one more level and refreshes the same way. PlayLevel records
 * the level in GameManager, has nextScene choose the first selection screen, and leaves through
 * the LevelStart routine. The current chapter, held by GameManager, is the state these steps
 * share, so it has to be set before LevelStatus runs.
 */
#include "game/menus/LevelsHandler.h"

#include "engine/loop/Run.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/AdsUtility.h"
#include "game/state/GameData.h"
#include "game/state/GameManager.h"
#include "game/state/PrefKeys.h"

#include <algorithm>

namespace game {

namespace {
engine::Prefs& prefs() {
    return engine::runPrefs();
}

// The row of level buttons of a chapter's scroll view, or null when the scene lacks it.
engine::GameObject* contentRow(engine::GameObject& mode) {
    // Goes by position: the first child of the first child is taken as the row, so the order of
    // objects in the scene matters.
    engine::GameObject* view = mode.child(0);
    return view ? view->child(0) : nullptr;
}

void resetNativeSize(const engine::Ref<engine::ui::Button>& button) {
    if (button)
        if (auto* image = button->gameObject().getComponent<engine::ui::Image>())
            image->setNativeSize();
}
} // namespace

void LevelsHandler::onEnable() {
    // Play slows the time scale almost to zero when paused or on the result panel, and a player
    // may arrive here from there.
    engine::runTime().timeScale = 1.f;
    menus::unmuteMusic();
    // The callback holds a Ref and tests it, so a reward reported after this component is gone
    // does nothing.
    const engine::Ref<LevelsHandler> self(this);
    rewarded_.subscribe([self] {
        if (self)
            self->RewardedVideoComplete();
    });
    if (prefs().getInt(keys::BackFromGP, 0) == 1) {
        // Cleared before use, so the chapter just played is reopened once and a later visit starts
        // on the chapters.
        prefs().setInt(keys::BackFromGP, 0);
        SelectChapter(GameManager::currentChapter());
    }
    menus::hideNativeAd();
}

void LevelsHandler::onDisable() {
    // Pairs with the subscription in onEnable, which is made afresh each time the screen is
    // enabled.
    rewarded_.unsubscribe();
}

void LevelsHandler::update() {
    if (menus::backKeyWentDown())
        menus::loadScene(scenes::mainMenu);
}

void LevelsHandler::SelectChapter(int index) {
    menus::click();
    GameManager::currentChapter() = index;
    for (std::size_t i = 0; i < modes.size(); ++i)
        menus::show(modes[i], static_cast<int>(i) == index);
    // Needs the chapter stored above, since LevelStatus takes no argument and reads it from
    // GameManager.
    LevelStatus();
    menus::show(modeSelectionScreen, false);
    menus::show(levelSelectionScreen, true);
}

void LevelsHandler::LevelStatus() {
    const int chapter = GameManager::currentChapter();
    // The range test comes first because modes is indexed by chapter; an empty entry also ends the
    // refresh, leaving the previous button list as it was.
    if (chapter < 0 || chapter >= static_cast<int>(modes.size()) || !modes[chapter])
        return;
    engine::GameObject& mode = *modes[chapter];
    const int unlocked = GameData::GetUnlockedLevels(chapter);
    scrollrect = mode.getComponent<engine::ui::ScrollRect>();
    LevelButtons.clear();
    if (engine::GameObject* row = contentRow(mode))
        for (const auto& item : row->children())
            LevelButtons.emplace_back(item->getComponent<engine::ui::Button>());

    // The free-play chapter's entries are always open and keep what the scene gives them.
    if (chapter != menus::freePlayChapter) {
        const int count = static_cast<int>(LevelButtons.size());
        // Scrolls to the share of unlocked levels less a tenth, which leaves some earlier levels
        // in view. 5 of 10 gives 0.5 - 0.1 = 0.4; 1 of 20 gives -0.05, raised to 0. The casts keep
        // the division from being cut to a whole number.
        if (scrollrect && count > 0)
            scrollrect->setHorizontalNormalizedPosition(
                std::max(0.f, static_cast<float>(unlocked) / static_cast<float>(count) - 0.1f));
        for (int i = 0; i < count; ++i) {
            engine::ui::Button* button = LevelButtons[i].get();
            if (!button)
                continue;
            // With 5 unlocked, indexes 0 to 4 (levels 1 to 5) can be pressed. Badges go to indexes
            // 0 to 3, so the highest open level has none, and the animated one is index 3, level
            // 4.
            button->interactable = i < unlocked;
            // The level just below the highest unlocked one is the one just won.
            if (i < unlocked && i + 2 == unlocked &&
                prefs().getInt(keys::LevelCardAnimation, 0) == 1) {
                // Clearing the flag makes the badge animate once; later refreshes show it at rest.
                prefs().setInt(keys::LevelCardAnimation, 0);
                animateBadge(*button);
            }
            resetNativeSize(LevelButtons[i]);
            engine::setActive(engine::Ref<engine::GameObject>(button->gameObject().child(0)),
                              unlocked >= i + 2);
        }
        startRoutine(DelayedNativeSizes());
        // The hiding below is reached by the free-play chapter and by a chapter with at least
        // fullChapter levels unlocked.
        if (unlocked < fullChapter)
            return;
    }
    menus::show(unlockLevels, false);
}

void LevelsHandler::animateBadge(engine::ui::Button& button) {
    // The badge is the button's first child, the same object LevelStatus switches on or off right
    // after this call.
    engine::GameObject* badge = button.gameObject().child(0);
    if (!badge)
        return;
    // A copy for the callbacks, so they do not reach through this component when a tween ends.
    const engine::Ref<engine::audio::AudioSource> sound = fireSound;
    float delay = badgeFirstPieceDelay;
    for (const auto& piece : badge->children()) {
        // Shrunk at once, not when its tween starts, so a piece stays invisible through its delay.
        piece->transform().setLocalScale(engine::Vec3(0.f));
        engine::tween::scale(*piece, 1.f, badgePieceTime)
            .delay(delay)
            .realtime(true)
            .onComplete([sound] {
                if (sound)
                    sound->play();
            });
        // Staggers the pieces: the third starts at badgeFirstPieceDelay plus twice badgePieceGap.
        delay += badgePieceGap;
    }
}

engine::Routine LevelsHandler::DelayedNativeSizes() {
    co_await engine::nextFrame();
    // Reads the list after the wait, so a refresh made in the meantime is covered too.
    for (const auto& button : LevelButtons)
        resetNativeSize(button);
}

void LevelsHandler::UnlockNextLevelClicked() {
    AdsUtility::showRewardedVideo();
}

void LevelsHandler::RewardedVideoComplete() {
    const int chapter = GameManager::currentChapter();
    // Asks for one more than the count now stored: 4 unlocked becomes a request for 5. The chapter
    // is the one current when the reward arrives.
    GameData::UnlockLevel(chapter, GameData::GetUnlockedLevels(chapter) + 1);
    LevelStatus();
}

// Empty when the chapter and level have no route; PlayLevel then stays on this screen.
std::optional<int> LevelsHandler::nextScene(int chapter, int level) {
    switch (chapter) {
    case 0:
        return scenes::bikeSelection;
    case 1:
        return scenes::carSelection;
    case 2:
        return scenes::weaponSelection;
    case menus::freePlayChapter:
        if (level == menus::freeModeLevel)
            return scenes::bikeSelection;
        if (level == menus::zombieModeLevel)
            return scenes::weaponSelection;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void LevelsHandler::PlayLevel(int level) {
    menus::click();
    GameManager& gm = GameManager::Instance();
    gm.CurrentLevel = level;
    gm.SessionStatus = 1;
    const int chapter = GameManager::currentChapter();
    const std::optional<int> next = nextScene(chapter, level);
    if (!next)
        return;
    // Routes that skip a vehicle screen still take the first vehicle of that kind along.
    if (*next != scenes::bikeSelection)
        gm.CurrentBike = 1;
    if (*next == scenes::weaponSelection)
        gm.CurrentCar = 1;
    startRoutine(LevelStart(*next));
}

engine::Routine LevelsHandler::LevelStart(int sceneIndex) {
    if (engine::ui::Slider* slider = loadingSlider.get())
        engine::ui::valueTo(*slider, 1.f, loadingFillTime);
    menus::show(Load_Screen, true);
    // Both waits run on real time, so the time scale cannot stretch them. The ad is asked for once
    // the overlay is up, and the scene load follows loadDelay later without waiting for a result
    // from the ad.
    co_await engine::realtime(adDelay);
    AdsUtility::showAd(levelStartPlacement);
    co_await engine::realtime(loadDelay);
    menus::loadScene(sceneIndex);
}

void LevelsHandler::BackBtn() {
    menus::click();
    const engine::Scene* scene = world().activeScene();
    // Goes by build order, to the scene just before this one, whereas the back key in update names
    // the main menu. Reordering the scenes changes where this button leads.
    if (scene)
        menus::loadScene(scene->buildIndex() - 1);
}

void LevelsHandler::BackToModeSelection() {
    menus::show(modeSelectionScreen, true);
    menus::show(levelSelectionScreen, false);
}

void LevelsHandler::describe(engine::meta::TypeBuilder<LevelsHandler>& t) {
    using L = LevelsHandler;
    t.field("scrollrect", &L::scrollrect)
        .help("the scroll view of the chapter whose levels are shown, taken anew on every refresh")
        .field("Load_Screen", &L::Load_Screen)
        .help("the loading overlay shown while the next scene is prepared")
        .field("modeSelectionScreen", &L::modeSelectionScreen)
        .help("the chapter panel")
        .field("levelSelectionScreen", &L::levelSelectionScreen)
        .help("the level panel")
        .field("loadingSlider", &L::loadingSlider)
        .help("the loading overlay's progress bar, filled over 3 s")
        .field("LevelButtons", &L::LevelButtons)
        .help("the shown chapter's level buttons, level 1 first, rebuilt on every refresh")
        .field("unlockLevels", &L::unlockLevels)
        .help("the unlock-next-level controls, hidden when the chapter needs no unlocking")
        .field("fireSound", &L::fireSound)
        .help("played once for each badge piece as it lands")
        .field("modes", &L::modes)
        .help("one scroll view of level buttons per chapter, by chapter number")
        .op("SelectChapter", &L::SelectChapter)
        .help("a chapter button: opens that chapter's level panel")
        .op("LevelStatus", &L::LevelStatus)
        .help("refreshes the chapter's level panel: which levels open, their badges, the scroll")
        .op("UnlockNextLevelClicked", &L::UnlockNextLevelClicked)
        .help("the unlock button: asks for a rewarded video")
        .op("RewardedVideoComplete", &L::RewardedVideoComplete)
        .help("a rewarded video was watched to the end: opens the chapter's next level")
        .op("PlayLevel", &L::PlayLevel)
        .help(
            "a level button: records the level and leaves for the chapter's first selection screen")
        .op("BackBtn", &L::BackBtn)
        .help("the back button: to the main menu")
        .op("BackToModeSelection", &L::BackToModeSelection)
        .help("the level panel's back button: back to the chapters")
        .op("DelayedNativeSizes", &L::DelayedNativeSizes)
        .help("routine: a frame later gives every level button's image its sprite's size")
        .op("LevelStart", &L::LevelStart)
        .help("routine: fills the loading bar, asks for the level-start ad, then loads the scene "
              "given");
}

} // namespace game
