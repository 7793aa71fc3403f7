/*
 * Holds the enemies that register themselves and counts the living among them. Entries are
 * references that read as empty once their enemy is destroyed, so the list can hold stale ones
 * until the next Unregister sweeps them out.
 */
#include "kits/shooter/NpcRegistry.h"

#include "engine/meta/TypeBuilder.h"
#include "kits/shooter/EnemyCharacter.h"
#include "kits/shooter/PlayerCharacter.h"

#include <algorithm>

namespace kits::shooter {

void NpcRegistry::describe(engine::meta::TypeBuilder<NpcRegistry>& t) {
    t.field("playerCharacter", &NpcRegistry::playerCharacter)
        .help("the player the enemies fight; enemies without one take this")
        .field("npcs", &NpcRegistry::npcs)
        .help("the registered enemies")
        .op("Register", &NpcRegistry::Register)
        .help("adds the enemy given")
        .op("Unregister", &NpcRegistry::Unregister)
        .help("removes the enemy given")
        .op("AliveCount", &NpcRegistry::AliveCount)
        .help("registered enemies that still exist and are not dead");
}

void NpcRegistry::Register(engine::Ref<EnemyCharacter> npc) {
    // A second registration is ignored, so AliveCount() does not count the same enemy twice.
    if (!npc || std::find(npcs.begin(), npcs.end(), npc) != npcs.end())
        return;
    npcs.push_back(npc);
}

void NpcRegistry::Unregister(engine::Ref<EnemyCharacter> npc) {
    // Destroyed entries read as empty, so they go too.
    std::erase_if(npcs, [&](const engine::Ref<EnemyCharacter>& r) { return !r || r == npc; });
}

int NpcRegistry::AliveCount() const {
    // Dead enemies stay listed until they unregister, so both tests matter: five entries, one
    // empty and two dead, give 2.
    return static_cast<int>(
        std::count_if(npcs.begin(), npcs.end(),
                      [](const engine::Ref<EnemyCharacter>& r) { return r && !r->dead; }));
}

} // namespace kits::shooter
