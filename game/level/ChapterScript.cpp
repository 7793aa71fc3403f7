/*
 * Publishes a chapter's free-mode flag and its ordered level list to the type registry.
 */
#include "game/level/ChapterScript.h"

#include "engine/meta/TypeBuilder.h"

namespace game {

void ChapterScript::describe(engine::meta::TypeBuilder<ChapterScript>& t) {
    t.field("isFreeMode", &ChapterScript::isFreeMode)
        .field("levelArray", &ChapterScript::levelArray);
}

} // namespace game
