/*
 * Runs the main menu: its buttons lead to other scenes, dialogs, web pages or the exit, and its
 * label follows the stored coin balance on every update. Enabling records this menu as the current
 * instance and subscribes to completed rewarded videos; disabling drops the subscription, settles
 * unpaid coins and releases held preference commits. Coins arrive by two paths: a rewarded video
 * adds its amount to the store at once, while AddCoins starts a routine that raises the store step
 * by step. The ledger owed_ holds the rest of such a count, so it can be settled if the menu goes
 * first.
 */
#include "game/menus/MainMenuHandler.h"

#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/loop/Run.h"
#include "engine/loop/Singletons.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "game/ads/AdsUtility.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameData.h"
#include "game/state/GameManager.h"
#include "game/state/PrefKeys.h"
#include "kits/analytics/Analytics.h"
#include "kits/device/Application.h"

#include <string>

namespace game {

namespace {
using kits::analytics::Analytics;

struct MainMenuStatics {
    engine::Ref<MainMenuHandler> instance;
};

// Returns the reference by value, so the registered property reads the recorded menu without
// handing out the slot that onEnable overwrites.
engine::Ref<MainMenuHandler> recordedInstance() {
    return MainMenuHandler::instance();
}

// Written by two of the ways out of the menu: 0 for the play button, 1 for the direct jump to the
// weapons.
void storeIsDirect(int value) {
    engine::runPrefs().setInt(keys::IsDirect, value);
}
} // namespace

// The slot is looked up in the run's singletons on each call and returned by reference, which is
// what lets onEnable assign to it.
engine::Ref<MainMenuHandler>& MainMenuHandler::instance() {
    return engine::runSingletons().get<MainMenuStatics>().instance;
}

void MainMenuHandler::onEnable() {
    instance() = engine::Ref<MainMenuHandler>(this);
    // The handler captures a checked reference instead of a bare this, so an event that comes
    // after the menu is gone does nothing.
    const engine::Ref<MainMenuHandler> self(this);
    rewarded_.subscribe([self] {
        if (self)
            self->RewardedVideoComplete();
    });
    menus::unmuteMusic();
    menus::hideNativeAd();
}

void MainMenuHandler::onDisable() {
    rewarded_.unsubscribe();
    // Settling comes before the commits are released, so the coins it pays are in the store by the
    // time the release happens.
    owed_.settle(); // a count-up cut short by leaving still pays in full
    engine::runPrefs().releaseCommits();
}

// Only the first menu of a session skips starting the music; the flag is cleared there, so each
// later visit asks the sound manager for it. Time scale and listener pause are reset as well,
// because a scene left while paused or slowed would otherwise carry that state into the menu.
void MainMenuHandler::start() {
    GameManager& gm = GameManager::Instance();
    if (gm.isFirsttime) {
        gm.isFirsttime = false; // the sound manager started the menu music when it was made
    } else if (engine::Ref<SoundManager> manager = SoundManager::Instance()) {
        manager->MMBgSound();
    }
    engine::input::Application::setTargetFrameRate(frameRateCap);
    engine::runTime().timeScale = 1.f;
    engine::audio::AudioListener::setPaused(false);
}

// The label is rewritten from the store on every update, so code that changes the balance need not
// touch it, and a value written only to the label would be lost on the next update.
void MainMenuHandler::update() {
    showCoins(GameData::Coins());
    if (menus::backKeyWentDown())
        AdsUtility::showExitAd();
}

void MainMenuHandler::showCoins(int coins) {
    if (engine::ui::Text* label = txtCoins.get())
        label->text = std::to_string(coins);
}

void MainMenuHandler::PlayBtn() {
    // Stored before the load is requested, so the value is already in place when the next scene
    // starts.
    storeIsDirect(0);
    menus::click();
    Analytics::logDesignEvent("User_Pressed_MainMenuButton");
    menus::loadScene(scenes::levelSelection);
}

void MainMenuHandler::GoToWeaponSelection() {
    storeIsDirect(1);
    menus::click();
    menus::loadScene(scenes::weaponSelection);
}

// Leaves the IsDirect preference as it was, unlike the play and weapons buttons.
void MainMenuHandler::GoToBikeSelection() {
    menus::click();
    menus::loadScene(scenes::bikeSelection);
}

void MainMenuHandler::OpenSettings() {
    menus::click();
    menus::show(settingsDialog, true);
}

void MainMenuHandler::NotEnoughCoinsDialog() {
    menus::click();
    menus::show(notEnoughCoinsDialog, true);
}

void MainMenuHandler::CloseCoinsDialog() {
    menus::click();
    menus::show(notEnoughCoinsDialog, false);
}

// Only asks for the video. Payment comes through the subscription made in onEnable, so a video
// that is not completed pays nothing.
void MainMenuHandler::WatchRewardedVideoForCoins() {
    menus::click();
    AdsUtility::showRewardedVideo();
}

// Pays without a count-up: a balance of 250 becomes 350 in one step, and the next update shows it.
// It does not check which button asked for the video.
void MainMenuHandler::RewardedVideoComplete() {
    GameData::setCoins(GameData::Coins() + rewardedCoins);
    menus::show(notEnoughCoinsDialog, false);
}

void MainMenuHandler::Exit() {
    menus::click();
    Analytics::logDesignEvent("User_MainMenu_ExitBtnClick");
    kits::device::Application::quit();
}

void MainMenuHandler::MoreFunBtn() {
    menus::click();
    Analytics::logDesignEvent("User_MainMenu_MoreFunBtnClick");
    kits::device::Application::openURL(std::string(menus::moreAppsUrl));
}

// Despite its name this opens the privacy policy, and it logs the privacy button's event.
void MainMenuHandler::OnShowLeaderBoard() {
    Analytics::logDesignEvent("User_MainMenu_PrivacyBtnClick");
    kits::device::Application::openURL(std::string(menus::privacyPolicyUrl));
}

void MainMenuHandler::ButtonSound() {
    menus::click();
}

// Returns before the reward is fully paid, since the routine spreads the payment over later
// frames.
void MainMenuHandler::AddCoins(int coins) {
    startRoutine(CoinsAnimator(coins));
}

// The count-up writes the store at every step, so the label and the store agree throughout.
engine::Routine MainMenuHandler::CoinsAnimator(int coinsAmount) {
    // The debt is recorded before the routine first waits, so a menu disabled during that frame
    // still has the whole amount to settle.
    const coins::OwedCoins::Ticket ticket = owed_.begin(coinsAmount);
    co_await engine::nextFrame();
    // Read after the wait, so a balance changed during that frame is the one the count starts
    // from.
    const int from = GameData::Coins();
    const int target = from + coinsAmount;
    startRoutine(DelayedSoundFX(countUpDelay));
    const engine::Ref<MainMenuHandler> self(this);
    engine::tween::Tween countUp =
        coins::countUp(from, target, countUpDelay, [self, ticket, target](const int& value) {
            if (!self)
                return;
            // Store and debt move together, keeping their sum at the target. With 250 coins and a
            // reward of 500 the target is 750; at the step showing 400, the store holds 400 and
            // 350 stays owed, so settling there still reaches 750.
            GameData::setCoins(value);
            self->showCoins(value);
            self->owed_.setOwed(ticket, target - value);
            if (value == target) // the daily bonus's claim and its coins commit now, together
                engine::runPrefs().releaseCommits();
        });
    owed_.track(ticket, countUp);
}

// Not a coroutine itself: it passes on the shared tick routine, which CoinsAnimator starts beside
// the count-up instead of waiting for it.
engine::Routine MainMenuHandler::DelayedSoundFX(float delay) {
    return coins::tickSounds(delay);
}

// The strings are the names under which the registry knows these members, so renaming a C++ member
// need not change its string. The help texts repeat the 100 coins and the one second as plain
// words; changing rewardedCoins or countUpDelay means editing them too.
void MainMenuHandler::describe(engine::meta::TypeBuilder<MainMenuHandler>& t) {
    using M = MainMenuHandler;
    t.staticProperty("instance", &recordedInstance)
        .help("the main menu that was enabled last; the daily bonus reaches its countdown labels "
              "through it")
        .field("txtCoins", &M::txtCoins)
        .help("the coin balance label")
        .field("remainingTimeText", &M::remainingTimeText)
        .help("the daily bonus's countdown labels, written by the bonus")
        .field("settingsDialog", &M::settingsDialog)
        .help("the settings dialog")
        .field("notEnoughCoinsDialog", &M::notEnoughCoinsDialog)
        .help("the not-enough-coins dialog, which offers a rewarded video")
        .op("PlayBtn", &M::PlayBtn)
        .help("the play button: on to the chapter and level selection")
        .op("GoToWeaponSelection", &M::GoToWeaponSelection)
        .help("the weapons button: straight to the weapon selection")
        .op("GoToBikeSelection", &M::GoToBikeSelection)
        .help("the bikes button: to the bike selection")
        .op("OpenSettings", &M::OpenSettings)
        .help("opens the settings dialog")
        .op("NotEnoughCoinsDialog", &M::NotEnoughCoinsDialog)
        .help("opens the not-enough-coins dialog")
        .op("CloseCoinsDialog", &M::CloseCoinsDialog)
        .help("closes the not-enough-coins dialog")
        .op("WatchRewardedVideoForCoins", &M::WatchRewardedVideoForCoins)
        .help("the dialog's watch-video button: asks for a rewarded video")
        .op("RewardedVideoComplete", &M::RewardedVideoComplete)
        .help("a rewarded video was watched to the end: pays 100 coins and closes the dialog")
        .op("Exit", &M::Exit)
        .help("the exit button: quits the game")
        .op("MoreFunBtn", &M::MoreFunBtn)
        .help("the more-games button: opens the store's page of the maker's apps")
        .op("OnShowLeaderBoard", &M::OnShowLeaderBoard)
        .help("the privacy button: opens the privacy policy page")
        .op("ButtonSound", &M::ButtonSound)
        .help("plays the click")
        .op("AddCoins", &M::AddCoins)
        .help("pays the coins given and counts the balance label up (the daily bonus's reward)")
        .op("CoinsAnimator", &M::CoinsAnimator)
        .help("routine: pays the coins given and counts the balance label up over a second")
        .op("DelayedSoundFX", &M::DelayedSoundFX)
        .help("routine: after the real seconds given plays the six coin ticks");
}

} // namespace game
