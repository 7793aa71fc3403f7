/*
 * Builds one sequence of alternating moves and turns through the markers each time the object is
 * enabled.
 */
#include "game/presentation/PathTweener.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace game {

void PathTweener::onEnable() {
    engine::tween::Sequence path = engine::tween::sequence().target(gameObject());
    for (std::size_t i = 0; i < pathTransforms.size(); ++i) {
        const engine::GameObject* marker = pathTransforms[i].get();
        if (!marker)
            continue;
        // With a duration of 1 and three markers, the pairs of steps take 2, 4 and 6 seconds, 12
        // in all, because the wait comes before both the move and the turn. An empty entry is
        // skipped but still counts in i, so later markers keep their longer waits.
        const float wait = tweenDuration * static_cast<float>(i);
        path.append(engine::tween::move(gameObject(), marker->transform().position(), tweenDuration)
                        .delay(wait));
        path.append(
            engine::tween::rotate(gameObject(), marker->transform().eulerAngles(), tweenDuration)
                .delay(wait));
    }
}

void PathTweener::describe(engine::meta::TypeBuilder<PathTweener>& t) {
    t.field("tweenDuration", &PathTweener::tweenDuration)
        .help("seconds of game time for each step along the path")
        .field("pathTransforms", &PathTweener::pathTransforms)
        .help("the markers visited in turn, their rotation taken after each move");
}

} // namespace game
