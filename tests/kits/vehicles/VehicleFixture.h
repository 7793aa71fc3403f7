/*
 * Tests place objects in the engine's world, set controls on the returned references and then let
 * frames pass before reading results. The services go in at construction, ahead of any object, and
 * a vehicle gets its body before its controller.
 */
#pragma once
// A run with the engine's services (physics moves the vehicles) and helpers to build
// vehicles and waypoints on flat, gravity-free ground.

#include "engine/loop/Services.h"
#include "engine/meta/TypeInfo.h"
#include "engine/meta/Value.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "tests/kits/support/KitFixture.h"

#include <span>
#include <string>
#include <vector>

namespace kits::test {

class VehicleFixture : public KitFixture {
  protected:
    VehicleFixture() { engine::installServices(*engine); }

    engine::GameObject& spawn(std::string name, engine::Vec3 at = engine::Vec3(0.f)) {
        engine::GameObject& o = engine->world().createObject(std::move(name));
        o.transform().setPosition(at);
        return o;
    }

    template <class Controller> Controller& vehicle(engine::Vec3 at = engine::Vec3(0.f)) {
        engine::GameObject& o = spawn("Vehicle", at);
        o.addComponent<engine::Rigidbody>()->useGravity = false;
        return *o.addComponent<Controller>();
    }

    // Runs 60 frames to the second. Adding 0.5 rounds to the nearest frame, so 2.5 gives 150 and a
    // product just under a whole number loses no frame.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    engine::meta::CallResult call(engine::Component& c, std::string_view op,
                                  std::vector<engine::meta::Value> args = {}) {
        return c.type()->op(op)->call(&c, std::span<const engine::meta::Value>(args));
    }
};

} // namespace kits::test
