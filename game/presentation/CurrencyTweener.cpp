/*
 * `AddCurrency` makes the coins at once, adds them to the pool and starts `Fly`, which waits and
 * then sends the pool's coins off one by one. The pool is shared between bursts and is emptied
 * only on enabling. The target's place is read anew for each coin, so coins that leave later aim
 * at where it is then.
 */
#include "game/presentation/CurrencyTweener.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"

#include <cstdio>

namespace game {

namespace {

// Gives two decimals, such as "(12.50, -3.00)"; `snprintf` cuts off text too long for the buffer.
std::string vectorText(engine::Vec2 v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y));
    return text;
}

} // namespace

void CurrencyTweener::onEnable() {
    // Only the references are dropped: coins made earlier are not destroyed here, but later bursts
    // no longer fly them.
    currencyPool.clear();
}

void CurrencyTweener::AddCurrency() {
    // The copies keep the template's anchored placement; their world origin is this object's.
    for (int i = 0; i < currencyAmount; ++i) {
        engine::GameObject* coin =
            engine::instantiate(world(), currencyPrefab, transform().position(),
                                engine::math::identity(), &gameObject());
        // A coin that could not be made is left out of the pool.
        if (coin)
            currencyPool.emplace_back(coin);
    }
    const engine::GameObject* target = targetTransform.get();
    const engine::Vec2 at = target ? target->transform().anchoredPosition() : engine::Vec2(0.f);
    engine::runLog().info(vectorText(at));
    startRoutine(Fly());
}

engine::Routine CurrencyTweener::Fly() {
    co_await engine::realtime(kFlyDelay);
    engine::Random& random = engine::runRandom();
    const engine::ui::Canvas* canvas = engine::ui::canvasOf(gameObject());
    // The routine gives way between coins, and `AddCurrency` may grow the pool meanwhile. An index
    // and a fresh `size()` on each pass stay valid when the vector reallocates, where an iterator
    // would not.
    for (std::size_t i = 0; i < currencyPool.size(); ++i) {
        const engine::GameObject* target = targetTransform.get();
        engine::Vec2 point = target ? target->transform().anchoredPosition() : engine::Vec2(0.f);
        if (canvas)
            point = canvas->pixelAdjustPoint(point);
        // A coin destroyed since it was made is passed over, though its turn still takes a frame.
        if (engine::GameObject* coin = currencyPool[i].get())
            engine::tween::move(*coin, {point.x, point.y, 0.f},
                                random.range(kShortestFlight, kLongestFlight));
        // Spreads the departures: 50 coins leave over 50 frames, each with its own random flight
        // time.
        co_await engine::nextFrame();
    }
}

void CurrencyTweener::describe(engine::meta::TypeBuilder<CurrencyTweener>& t) {
    t.field("targetTransform", &CurrencyTweener::targetTransform)
        .help("where the coins fly to")
        .field("currencyPrefab", &CurrencyTweener::currencyPrefab)
        .help("the coin image template, made under this object")
        .field("currencyAmount", &CurrencyTweener::currencyAmount)
        .help("coins made by each burst")
        .field("currencyPool", &CurrencyTweener::currencyPool)
        .help("every coin made so far; each burst flies them all again")
        .op("AddCurrency", &CurrencyTweener::AddCurrency)
        .help("makes a burst of coins and flies them to the target a second later");
}

} // namespace game
