/*
 * Keeps a list of enemy references without duplicates; a reference can outlive its enemy, so the
 * methods test for empty ones.
 */
#include "kits/shooter/NpcRegistry.h"

#include "engine/meta/TypeBuilder.h"
#include "kits/shooter/EnemyCharacter.h"
#include "kits/shooter/PlayerCharacter.h"

#include <algorithm>

namespace kits::shooter {

void NpcRegistry::describe(engine::meta::TypeBuilder<NpcRegistry>& t) {
    t.field("playerCharacter", &NpcRegistry::playerCharacter)
        .field("npcs", &NpcRegistry::npcs)
        .op("Register", &NpcRegistry::Register)
        .op("Unregister", &NpcRegistry::Unregister)
        .op("AliveCount", &NpcRegistry::AliveCount);
}

void NpcRegistry::Register(engine::Ref<EnemyCharacter> npc) {
    // Registering the same enemy twice leaves one entry, so it counts once.
    if (!npc || std::find(npcs.begin(), npcs.end(), npc) != npcs.end())
        return;
    npcs.push_back(npc);
}

void NpcRegistry::Unregister(engine::Ref<EnemyCharacter> npc) {
    // Destroyed entries read as empty, so they go too.
    std::erase_if(npcs, [&](const engine::Ref<EnemyCharacter>& r) { return !r || r == npc; });
}

// Dying does not take an enemy off the list, so the flag is tested as well: of three entries, one
// dead and one destroyed, the count is 1.
int NpcRegistry::AliveCount() const {
    return static_cast<int>(
        std::count_if(npcs.begin(), npcs.end(),
                      [](const engine::Ref<EnemyCharacter>& r) { return r && !r->dead; }));
}

} // namespace kits::shooter
