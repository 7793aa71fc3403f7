#pragma once
// A headless engine with the physics types registered and a PhysicsWorld in its frame loop,
// plus a probe that records every trigger hook as (object, "enter Other").

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/support/EngineFixture.h"

#include <memory>
#include <string>

namespace engine::test {

class TriggerProbe : public Component {
  public:
    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }

  private:
    void note(const char* hook, Collider& other) const {
        recorder().push(gameObject().name(), std::string(hook) + " " + other.gameObject().name());
    }
};

class PhysicsFixture : public EngineFixture {
  public:
    PhysicsFixture() {
        physics::registerTypes(registry);
        physicsWorld = &engine->addSystem(std::make_unique<physics::PhysicsWorld>());
    }

    // Public, so the builders of a table of cases can use them.
    using EngineFixture::attach;
    using EngineFixture::spawn;
    using EngineFixture::world;

    physics::PhysicsWorld& physics() { return *physicsWorld; }
    void step(int count = 1) {
        for (int i = 0; i < count; ++i)
            physics().fixedStep(0.02f);
    }

    static void place(GameObject& o, Vec3 position) { o.transform().setPosition(position); }

    BoxCollider& box(GameObject& o, Vec3 size = Vec3(1.f), bool trigger = false) {
        BoxCollider& c = attach<BoxCollider>(o);
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }

    // A static trigger box with a probe.
    GameObject& zone(std::string name, Vec3 position, Vec3 size = Vec3(2.f)) {
        GameObject& o = spawn(std::move(name));
        place(o, position);
        box(o, size, true);
        attach<TriggerProbe>(o);
        return o;
    }

    // A unit box on a rigid body that only moves when placed (kinematic), with a probe.
    GameObject& car(std::string name, Vec3 position) {
        GameObject& o = spawn(std::move(name));
        place(o, position);
        Rigidbody& body = attach<Rigidbody>(o);
        body.isKinematic = true;
        box(o);
        attach<TriggerProbe>(o);
        return o;
    }

    // A solid box with no body: scenery.
    GameObject& wall(std::string name, Vec3 position, Vec3 size = Vec3(1.f), int layer = 0) {
        GameObject& o = spawn(std::move(name));
        place(o, position);
        o.setLayer(layer);
        box(o, size);
        return o;
    }

    physics::PhysicsWorld* physicsWorld = nullptr;
};

} // namespace engine::test
