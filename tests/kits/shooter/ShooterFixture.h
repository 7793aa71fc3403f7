/*
 * Builds small shooter scenes for tests and tallies what the kit reports about them. Constructing
 * the fixture installs the services on the running engine, then subscribes listeners that append
 * the reported object's name to a list, so a test can check both who was reported and how often.
 * The builders stack: enemy() and player() start from spawn(), and enemy() also gives its object a
 * box so that a shot has something to hit.
 */
#pragma once
// A run with the engine's services (physics for the shots) and builders for the shooter
// kit's pieces, plus a tally of the kit's callbacks.

#include "engine/loop/Services.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "kits/shooter/EnemyCharacter.h"
#include "kits/shooter/PlayerCharacter.h"
#include "kits/shooter/ShooterEvents.h"
#include "tests/kits/support/KitFixture.h"

#include <string>
#include <vector>

namespace kits::test {

class ShooterFixture : public KitFixture {
  protected:
    ShooterFixture() {
        engine::installServices(*engine);
        auto& events = shooter::ShooterEvents::current();
        connections.push_back(events.onEnemyDied.connect(
            [this](engine::GameObject& o) { died.push_back(o.name()); }));
        connections.push_back(events.onEnemyRagdoll.connect(
            [this](engine::GameObject& o) { ragdolls.push_back(o.name()); }));
        connections.push_back(events.onPlayerDied.connect(
            [this](engine::GameObject& o) { playerDeaths.push_back(o.name()); }));
    }

    engine::World& world() { return engine->world(); }
    engine::GameObject& spawn(std::string name, engine::Vec3 at = engine::Vec3(0.f)) {
        engine::GameObject& o = world().createObject(std::move(name));
        o.transform().setPosition(at);
        return o;
    }
    engine::BoxCollider& box(engine::GameObject& o, engine::Vec3 size = engine::Vec3(1.f)) {
        engine::BoxCollider* c = o.addComponent<engine::BoxCollider>();
        c->size = size;
        return *c;
    }
    shooter::EnemyCharacter& enemy(std::string name, engine::Vec3 at = engine::Vec3(0.f)) {
        engine::GameObject& o = spawn(std::move(name), at);
        box(o);
        return *o.addComponent<shooter::EnemyCharacter>();
    }
    // Adds no collider, unlike enemy(); a test that needs a solid player has to add its own box.
    shooter::PlayerCharacter& player(engine::Vec3 at = engine::Vec3(0.f)) {
        return *spawn("Player", at).addComponent<shooter::PlayerCharacter>();
    }

    // A listener lasts only as long as its Connection, so these are held for the fixture's whole
    // life; dropping one would silently stop its tally.
    std::vector<shooter::Connection> connections;
    std::vector<std::string> died;
    std::vector<std::string> ragdolls;
    std::vector<std::string> playerDeaths;
};

} // namespace kits::test
