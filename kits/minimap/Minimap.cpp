/*
 * Keeps the map's object above its target and answers which markers exist and where each belongs
 * on the map. Both marker lists start from a fresh search of the world, so no list is cached here;
 * visibleMarkers narrows what markers returns. A marker's own flags decide whether it is listed,
 * and removal sets them before it asks the world to destroy the component.
 */
#include "kits/minimap/Minimap.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace kits::minimap {

void Minimap::describe(engine::meta::TypeBuilder<Minimap>& t) {
    t.computed<bool>(
         "enabled", [](Minimap& m) { return m.enabled(); },
         [](Minimap& m, bool on) { m.setEnabled(on); })
        .help("the component's own switch; off, the map stops following its target")
        .field("target", &Minimap::target)
        .help("the object the map follows over the ground")
        .field("range", &Minimap::range)
        .help("metres from the centre to the map's edge; markers further off sit on the edge")
        .computed<int>("markerCount",
                       [](Minimap& m) { return static_cast<int>(m.markers().size()); })
        .help("the live markers, hidden ones included");
}

std::vector<MinimapMarker*> Minimap::markers() const {
    std::vector<MinimapMarker*> out = world().findAll<MinimapMarker>();
    // A removed marker may still be found until its destruction is carried out, so its flag
    // filters it out at once.
    std::erase_if(out, [](const MinimapMarker* m) { return m->removed(); });
    return out;
}

std::vector<MinimapMarker*> Minimap::visibleMarkers() const {
    std::vector<MinimapMarker*> out = markers();
    std::erase_if(out, [](const MinimapMarker* m) { return m->hidden() || !m->enabled(); });
    return out;
}

engine::Vec2 Minimap::mapOffset(const MinimapMarker& marker, engine::Vec3 centre) const {
    const engine::Vec3 at = marker.gameObject().transform().position();
    const engine::Vec2 offset{at.x - centre.x, at.z - centre.z};
    // The larger axis decides, so the map's edge is a square. With range 80, an offset of (160,
    // 40) is scaled by 80/160 to (80, 20), keeping its direction. A range of zero or less turns
    // the clamping off.
    const float far = std::max(std::abs(offset.x), std::abs(offset.y));
    return far > range && range > 0.f ? offset * (range / far) : offset;
}

void Minimap::lateUpdate() {
    const engine::GameObject* followed = target.get();
    if (!followed)
        return;
    const engine::Vec3 over = followed->transform().position();
    const engine::Vec3 own = transform().position();
    // Only x and z follow the target; taking its y as well would lose the map object's own height.
    transform().setPosition({over.x, own.y, over.z});
}

void MinimapMarker::describe(engine::meta::TypeBuilder<MinimapMarker>& t) {
    t.computed<bool>(
         "enabled", [](MinimapMarker& m) { return m.enabled(); },
         [](MinimapMarker& m, bool on) { m.setEnabled(on); })
        .help("the component's own switch")
        .property("hidden", &MinimapMarker::hidden)
        .help("the icon is hidden from the map")
        .op("Hide", &MinimapMarker::hide)
        .help("hides the icon")
        .op("Show", &MinimapMarker::show)
        .help("shows the icon again")
        .op("Remove", &MinimapMarker::remove)
        .help("takes the icon off the map at once");
}

void MinimapMarker::remove() {
    // A repeated call ends here, so destruction is requested once. A later show() clears only the
    // hidden flag, and the marker stays off the lists.
    if (removed_)
        return;
    removed_ = true;
    hidden_ = true;
    world().destroy(*this);
}

} // namespace kits::minimap
