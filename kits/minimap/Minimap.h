#pragma once
// The minimap: its object (the map camera) tracks the followed target over the ground,
// keeping its own height, each late update. Markers are the map icons of vehicles and
// objectives; the minimap lists the live ones (not removed, on active objects).

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine::meta {
template <class T> class TypeBuilder;
}

namespace kits::minimap {

class MinimapMarker;

class Minimap : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<Minimap>& t);

    engine::Ref<engine::GameObject> target;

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
