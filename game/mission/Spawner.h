#pragma once
// Makes a copy of an object template straight below or above itself, at a fixed world height.

#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"

namespace game {

class Spawner : public engine::Component {
  public:
    engine::Prefab spawn;

    // For a scene binding; nothing in the game calls it.
    void Spawn();

    static void describe(engine::meta::TypeBuilder<Spawner>& t);
};

} // namespace game
