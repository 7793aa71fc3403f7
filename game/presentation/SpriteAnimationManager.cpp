/*
 * Steps an image through a list of sprite names with one endless routine, started afresh on each
 * enabling; the routine reads the image reference each round and skips the picture while it is
 * empty.
 */
#include "game/presentation/SpriteAnimationManager.h"

#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace game {

void SpriteAnimationManager::onEnable() {
    targetImage = gameObject().getComponent<engine::ui::Image>();
    // Re-enabling only the component must not leave two animations running.
    if (animation_)
        stopRoutine(animation_);
    animation_ = startRoutine(Animate());
}

engine::Routine SpriteAnimationManager::Animate() {
    // With no sprites the routine ends after one frame, before the indexing and the modulo by the
    // list size.
    if (sprites.empty()) {
        co_await engine::nextFrame();
        co_return;
    }
    std::size_t index = 0;
    for (;;) {
        if (engine::ui::Image* image = targetImage.get())
            image->sprite = sprites[index];
        // Wraps to the first picture: with three sprites the index runs 0, 1, 2, 0.
        index = (index + 1) % sprites.size();
        const double wait = kFrameFactor * engine::runTime().deltaTime;
        co_await engine::realtime(wait);
    }
}

void SpriteAnimationManager::describe(engine::meta::TypeBuilder<SpriteAnimationManager>& t) {
    t.field("sprites", &SpriteAnimationManager::sprites)
        .help("the sprite names, in playing order")
        .field("targetImage", &SpriteAnimationManager::targetImage)
        .help("the image whose sprite is changed, about every other frame");
}

} // namespace game
