/*
 * Turns a scene into an ordered list of draw calls, leaving out empty groups. Each call holds a
 * range within its pass's instances, so whoever uploads them must lay them out in the order
 * assumed here.
 */
#include "view/DrawPlan.h"

namespace view {

void planFrame(const FrameScene& scene, std::vector<DrawCall>& calls) {
    calls.clear();
    auto meshes = [&](Pass pass) {
        // The offset runs through the kinds in enum order: sizes 3, 0, 2 give the ranges (0, 3)
        // and (3, 2). Shadow and Opaque get identical ranges, so both can read one buffer.
        std::uint32_t first = 0;
        for (std::size_t k = 0; k < kMeshKinds; ++k) {
            const auto count = static_cast<std::uint32_t>(scene.opaque[k].size());
            if (count)
                calls.push_back({pass, static_cast<MeshKind>(k), first, count});
            first += count;
        }
    };
    // Without a valid camera the frame is sky alone.
    if (!scene.camera.valid) {
        calls.push_back({Pass::Sky, MeshKind::Box, 0, 1});
        return;
    }
    meshes(Pass::Shadow);
    if (!scene.buildings.empty())
        calls.push_back({Pass::Shadow, MeshKind::Count, 0, 1}); // Count: the city's model
    meshes(Pass::Opaque);
    if (!scene.buildings.empty())
        calls.push_back({Pass::City, MeshKind::Count, 0, 1});
    if (!scene.land.empty())
        calls.push_back({Pass::Land, MeshKind::Box, 0, 1});
    // After the world, so that only what it leaves uncovered is shaded as sky.
    calls.push_back({Pass::Sky, MeshKind::Box, 0, 1});
    if (!scene.marks.empty())
        calls.push_back(
            {Pass::Marks, MeshKind::Box, 0, static_cast<std::uint32_t>(scene.marks.size())});
    if (!scene.beacons.empty())
        calls.push_back(
            {Pass::Beacons, MeshKind::Box, 0, static_cast<std::uint32_t>(scene.beacons.size())});
    // Blended particles must be stored before additive ones: with 3 and 2 of them the ranges are
    // (0, 3) and (3, 2).
    std::uint32_t blended = 0, added = 0;
    for (const Particle& p : scene.particles)
        (p.additive ? added : blended) += 1;
    if (blended)
        calls.push_back({Pass::Particles, MeshKind::Box, 0, blended});
    if (added)
        calls.push_back({Pass::Particles, MeshKind::Box, blended, added});
    if (!scene.streaks.empty())
        calls.push_back(
            {Pass::Streaks, MeshKind::Box, 0, static_cast<std::uint32_t>(scene.streaks.size())});
    if (!scene.weapon.empty())
        calls.push_back(
            {Pass::Weapon, MeshKind::Box, 0, static_cast<std::uint32_t>(scene.weapon.size())});
}

} // namespace view
