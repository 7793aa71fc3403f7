/*
 * Counts, resets and fills the instance data of a frame.
 */
#include "view/FrameScene.h"

namespace view {

std::size_t FrameScene::opaqueCount() const {
    std::size_t n = 0;
    for (const std::vector<Instance>& list : opaque)
        n += list.size();
    return n;
}

// Emptied vectors keep their capacity for the next frame. Sky rotation, ground height, hasGround
// and time are not reset here.
void FrameScene::clear() {
    for (std::vector<Instance>& list : opaque)
        list.clear();
    marks.clear();
    beacons.clear();
    particles.clear();
    streaks.clear();
    weapon.clear();
    land.clear();
    buildings.clear();
    camera = {};
    feedback = {};
    sunDirection = kSunDirection;
}

Instance boxInstance(glm::vec3 centre, const glm::mat3& axes, glm::vec3 half, glm::vec4 colour,
                     glm::vec4 params) {
    Instance i;
    // The unit mesh reaches 0.5 each way, so axes are scaled by the full length: half.x = 2 scales
    // by 4, and 0.5 * 4 = 2. The scaled axes become the matrix's columns.
    const glm::vec3 x = axes[0] * (half.x * 2.f), y = axes[1] * (half.y * 2.f),
                    z = axes[2] * (half.z * 2.f);
    i.rows[0] = {x.x, y.x, z.x, centre.x};
    i.rows[1] = {x.y, y.y, z.y, centre.y};
    i.rows[2] = {x.z, y.z, z.z, centre.z};
    i.colour = colour;
    i.params = params;
    return i;
}

} // namespace view
