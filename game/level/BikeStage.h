#pragma once
// What the level controller asks of the bike's mission objects when a stage brings the bike
// into play or takes it away. The mission side implements these and the level names only
// them, so the include runs one way: game/mission -> game/level.

#include "engine/scene/Component.h"

namespace game {

// On the level controller's object: brings the level's bike into play.
class BikeStarter : public engine::Component {
  public:
    virtual void StartSpawn() = 0;
};

// On the level's bike: takes the rider's presentation down and the bike out of play.
class BikeDismounter : public engine::Component {
  public:
    virtual void BikeExitbtn() = 0;
};

} // namespace game
