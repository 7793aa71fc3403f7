/*
 * Registers the sprite size data and looks names up in it. The lookup walks the tables in turn and
 * stops at the first exact match, so a name listed twice takes its earlier size.
 */
#include "engine/ui/SpriteTable.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/World.h"

namespace engine::ui {

void SpriteSize::describe(meta::TypeBuilder<SpriteSize>& t) {
    t.field("name", &SpriteSize::name)
        .help("the sprite's name, as images call it")
        .field("size", &SpriteSize::size)
        .help("its native size, in interface units");
}

void SpriteTable::describe(meta::TypeBuilder<SpriteTable>& t) {
    t.field("sprites", &SpriteTable::sprites).help("the sprites whose native sizes images take");
}

std::optional<Vec2> findSpriteSize(const World& world, std::string_view sprite) {
    for (const SpriteTable* table : world.findAll<SpriteTable>(true))
        for (const SpriteSize& entry : table->sprites)
            if (entry.name == sprite)
                return entry.size;
    // An empty result tells an unknown name from a sprite listed with size zero.
    return std::nullopt;
}

} // namespace engine::ui
