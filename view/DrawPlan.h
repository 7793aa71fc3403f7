#pragma once
// The draw calls one frame takes, worked out from its FrameScene before any GL is touched:
// a call per mesh kind and pass that has instances, so the count follows the kinds of things
// in view, not how many there are. The renderer runs the plan; the benchmark measures it.

#include "view/FrameScene.h"

#include <cstdint>
#include <vector>

namespace view {

enum class Pass : std::uint8_t {
    Shadow,    // depth from the sun
    Sky,       // the dome, where nothing of the world is
    Opaque,    // the world's meshes
    Land,      // the ground under them, out to the horizon
    City,      // the buildings, one model of them all (its shadow counted with Shadow)
    Marks,     // translucent zones on the ground
    Beacons,   // translucent columns over the objectives
    Particles, // flashes, sparks, smoke, fire (blended, then added)
    Streaks,   // tracers
    Weapon,    // the gun in hand, over the world
};

struct DrawCall {
    Pass pass;
    MeshKind mesh;       // Box for passes that draw no mesh of the world; Count: the city
    std::uint32_t first; // into the pass's instances (or quads)
    std::uint32_t count;
};

// Fills `calls` (cleared first) for `scene`.
void planFrame(const FrameScene& scene, std::vector<DrawCall>& calls);

} // namespace view
