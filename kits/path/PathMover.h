#pragma once
// The waypoint path mover: moves its object along a list of waypoint objects at `speed`
// metres a second of game time, turning to face where it goes. After the last point it starts
// over when `loop` is set, otherwise it stops there. Pause holds it where it stands until
// Resume; waypoints that no longer exist are passed over.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace kits::path {

class PathMover : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<PathMover>& t);

    std::vector<engine::Ref<engine::GameObject>> waypoints;
    float speed = 1.5f;
    bool loop = true;
    int currentWaypoint = 0;

    bool paused() const { return paused_; }
    bool finished() const { return finished_; }
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }

    void update() override;

  private:
    // Moves at most `step` metres toward the waypoint: what is left of the step when it got
    // there, or a negative number when it did not.
    float stepToward(const engine::GameObject& waypoint, float step);
    engine::GameObject* target();
    void advance();

    bool paused_ = false;
    bool finished_ = false;
};

} // namespace kits::path
