#pragma once
// The minimap: its object (the map camera) tracks the followed target over the ground,
// keeping its own height, each late update. Markers are the map icons of vehicles and
// objectives; the minimap lists the live ones (not removed, on active objects). The map
// reaches `range` units from its centre each way; a marker beyond that sits on the map's
// edge in its direction, so a target far off is still shown, and which way it lies.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace kits::minimap {

class MinimapMarker;

class Minimap : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<Minimap>& t);

    engine::Ref<engine::GameObject> target;
    float range = 80.f; // units from the centre to the map's edge

    // Where `marker` shows, as world x and z offsets from `centre`: its own offset when within
    // `range` each way, else brought in along the same direction onto the map's edge.
    engine::Vec2 mapOffset(const MinimapMarker& marker, engine::Vec3 centre) const;

    // Live markers, hidden ones included, in scene order.
    std::vector<MinimapMarker*> markers() const;
    // Live markers that are shown.
    std::vector<MinimapMarker*> visibleMarkers() const;

    void lateUpdate() override;
};

// A map icon on a scene object. Hide and Show switch the icon; Remove takes it off the map
// at once (the component is destroyed).
class MinimapMarker : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<MinimapMarker>& t);

    bool hidden() const { return hidden_; }
    // Set by Remove, before the component's destroy comes round at the end of the frame.
    bool removed() const { return removed_; }
    void hide() { hidden_ = true; }
    void show() { hidden_ = false; }
    void remove();

  private:
    bool hidden_ = false;
    bool removed_ = false;
};

} // namespace kits::minimap
