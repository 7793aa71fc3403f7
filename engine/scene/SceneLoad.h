#pragma once
// The progress of a requested scene load, apart from the world that performs it: a routine
// waits on one (engine/sched/Routine.h), and a header that only hands loads around needs no
// more than this.

#include <memory>
#include <string>

namespace engine {

struct SceneLoadState {
    int buildIndex = -1;
    bool done = false;
    bool failed = false;
    float progress = 0.f;
    std::string error; // why it failed
};
using SceneLoadOperation = std::shared_ptr<SceneLoadState>;

} // namespace engine
