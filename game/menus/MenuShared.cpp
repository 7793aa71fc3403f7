/*
 * Gives the menu screens thin wrappers over the sound manager, ad SDK, input and world, so that
 * they need not reach for those themselves. Sound calls do nothing without a manager, and the
 * subscription class pairs each subscribe with one unsubscribe through its token.
 */
#include "game/menus/MenuShared.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/loop/Run.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/presentation/SoundManager.h"
#include "kits/ads/AdSdk.h"
#include "kits/device/Application.h"

namespace game::menus {

void click() {
    if (engine::Ref<SoundManager> manager = SoundManager::Instance())
        manager->PlayClickSound();
}

void unmuteMusic() {
    engine::Ref<SoundManager> manager = SoundManager::Instance();
    if (!manager)
        return;
    if (auto* music = manager->gameObject().getComponent<engine::audio::AudioSource>())
        music->mute = false;
}

void hideNativeAd() {
    kits::ads::AdSdk::Instance().hideNativeAd(nativeAdPlacement);
}

bool backKeyWentDown() {
    return kits::device::Application::isAndroid() &&
           engine::input::Input::getKeyDown(engine::input::KeyCode::Escape);
}

void loadScene(int buildIndex) {
    engine::runWorld().loadScene(buildIndex);
}

void show(const ObjectRef& object, bool shown) {
    engine::setActive(object, shown);
}

void RewardedSubscription::subscribe(std::function<void()> handler) {
    // Dropping the earlier subscription first keeps a repeated call from overwriting its token,
    // which would leave the old handler registered.
    unsubscribe();
    token_ = kits::ads::AdSdk::Instance().rewardedVideoCompleted().subscribe(std::move(handler));
}

void RewardedSubscription::unsubscribe() {
    if (!token_)
        return;
    kits::ads::AdSdk::Instance().rewardedVideoCompleted().unsubscribe(token_);
    // An empty token marks the unsubscribed state, so a second call returns early.
    token_ = {};
}

} // namespace game::menus
