#pragma once
// The scene's list of live enemy characters, and the player they fight: enemies that start
// without a player of their own take this one.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "kits/KitsFwd.h"

#include <vector>

namespace kits::shooter {

class NpcRegistry : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<NpcRegistry>& t);

    engine::Ref<PlayerCharacter> playerCharacter;
    std::vector<engine::Ref<EnemyCharacter>> npcs;

    void Register(engine::Ref<EnemyCharacter> npc);
    void Unregister(engine::Ref<EnemyCharacter> npc);
    // Registered enemies that still exist and are not dead.
    int AliveCount() const;
};

} // namespace kits::shooter
