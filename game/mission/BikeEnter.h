#pragma once
// The mount zone: while a bike is inside its trigger the HUD "enter" button shows, and the
// button's handler mounts that bike a moment later.

#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class BikeEnter : public engine::Component {
  public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef BikeEnterBtn; // the HUD "enter" button
    ObjectRef Vehicle;      // the bike in reach (its transform's object), or empty

    void onEnable() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    void CarEnter();
    void enter();

    static void describe(engine::meta::TypeBuilder<BikeEnter>& t);
};

} // namespace game
