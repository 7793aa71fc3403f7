/*
 * Looks up a sprite's native size by name across the world's sprite tables, reading them entry by
 * entry on each call.
 */
#include "engine/ui/SpriteTable.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/World.h"

namespace engine::ui {

void SpriteSize::describe(meta::TypeBuilder<SpriteSize>& t) {
    t.field("name", &SpriteSize::name).field("size", &SpriteSize::size);
}

void SpriteTable::describe(meta::TypeBuilder<SpriteTable>& t) {
    t.field("sprites", &SpriteTable::sprites);
}

std::optional<Vec2> findSpriteSize(const World& world, std::string_view sprite) {
    // The first match wins, so a name listed twice takes the size found first.
    for (const SpriteTable* table : world.findAll<SpriteTable>(true))
        for (const SpriteSize& entry : table->sprites)
            if (entry.name == sprite)
                return entry.size;
    return std::nullopt;
}

} // namespace engine::ui
