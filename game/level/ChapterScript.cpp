/*
 * Registers the chapter's free-mode flag and its level list as plain fields, which lets scene data
 * fill them and set the level order.
 */
#include "game/level/ChapterScript.h"

#include "engine/meta/TypeBuilder.h"

namespace game {

void ChapterScript::describe(engine::meta::TypeBuilder<ChapterScript>& t) {
    t.field("isFreeMode", &ChapterScript::isFreeMode)
        .help("the chapter's levels run the periodic free-mode ad breaks")
        .field("levelArray", &ChapterScript::levelArray)
        .help("the chapter's level objects in level order, each with its level data");
}

} // namespace game
