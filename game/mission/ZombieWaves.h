#pragma once
// On zombie mode's group of zombies: the mode is endless, so once every zombie of a wave is
// down the next wave comes, each a few zombies more than the last, until the player falls.
// A wave rises on a ring round `centre` (the level's spawn point, open ground), on the
// places of the ring away from the player, each zombie at its own pace drawn from the run's
// seeded random; the fallen of earlier waves are cleared away as it rises.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"

namespace game {

class ZombieWaves : public engine::Component {
  public:
    engine::Prefab zombie;                  // the template each new zombie is made from
    engine::Ref<engine::GameObject> centre; // the middle of the ring; this object when unset
    int firstWave = 24;                     // the scene's own zombies: wave 1
    int growth = 4;                         // zombies more in each wave than in the one before
    float ringRadius = 30.f;                // metres
    float clearOfPlayer = 15.f;             // no zombie rises nearer the player than this
    float minPace = 0.6f;                   // metres a second
    float maxPace = 2.4f;
    float waveDelay = 3.f; // seconds of game time from a cleared wave to the next
    int wave = 1;          // the wave now on

    void update() override;

    // The zombies of this group still standing.
    int Standing() const;
    // Brings on the next wave at once.
    void NextWave();

    static void describe(engine::meta::TypeBuilder<ZombieWaves>& t);

  private:
    bool playerDown() const;
    void clearFallen();

    float clearedAt_ = -1.f; // game time the last wave was down, or -1 while one stands
};

} // namespace game
