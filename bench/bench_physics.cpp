// Physics step cost: n moving bodies among n triggers, spread over a square at a steady
// density (as a city grows, it grows in area), with gravity, a ground and trigger handlers.
// BM_PhysicsStep reports the per-step cost at 100, 1,000 and 10,000 and fits it against
// n log n; BM_PhysicsFrame is a whole frame of 1,000 against 1,000 (50 steps per 60 frames).
// BM_PhysicsStep_City is one step of the gameplay scene with the whole city loaded and a car
// driving across town by the roads, reported with the number of static colliders; with the
// argument 1, a building is also nudged to and fro in every step, so the scenery grid is built
// anew each time (what a level pays while it animates a piece of scenery).
#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "kits/vehicles/VehicleController.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace engine;

// What a game handler costs at least: it looks at the other collider.
class CountingHandler : public Component {
  public:
    void onTriggerEnter(Collider& other) override { count(other); }
    void onTriggerStay(Collider& other) override { count(other); }
    void onTriggerExit(Collider& other) override { count(other); }
    long calls = 0;

  private:
    void count(Collider& other) { calls += other.isTrigger ? 2 : 1; }
};

class City {
  public:
    explicit City(int n) : prefs_(Prefs::inMemory()), clock_(WallClock::fixed(0, 0)) {
        meta::registerEngineTypes(registry_);
        physics::registerTypes(registry_);
        engine_ = std::make_unique<Engine>(registry_, Device{prefs_, clock_, log_}, 1);
        physics_ = &engine_->addSystem(std::make_unique<physics::PhysicsWorld>());
        physics_->setGroundHeight(0.f);
        build(n);
    }

    Engine& engine() { return *engine_; }
    physics::PhysicsWorld& physics() { return *physics_; }

    // Turns every body round now and then, so the crowd stays over the triggers.
    void keepInside(int step) {
        if (step % 250 != 0)
            return;
        for (Rigidbody* b : bodies_)
            b->velocity = {-b->velocity.x, b->velocity.y, -b->velocity.z};
    }

  private:
    void build(int n) {
        World& world = engine_->world();
        Random random(42);
        // One trigger per 100 square units on a jittered grid, the bodies strewn among them.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        const float spacing = 10.f;
        const float extent = side * spacing;
        for (int i = 0; i < n; ++i) {
            GameObject& zone = world.createObject("Zone");
            const float x = (i % side) * spacing + random.range(-2.f, 2.f);
            const float z = (i / side) * spacing + random.range(-2.f, 2.f);
            zone.transform().setPosition({x, 1.f, z});
            BoxCollider* c = zone.addComponent<BoxCollider>();
            c->size = {4.f, 2.f, 4.f};
            c->isTrigger = true;
            zone.addComponent<CountingHandler>();
        }
        for (int i = 0; i < n; ++i) {
            GameObject& car = world.createObject("Car");
            car.transform().setPosition(
                {random.range(0.f, extent), 0.5f, random.range(0.f, extent)});
            Rigidbody* body = car.addComponent<Rigidbody>();
            const float heading = random.range(0.f, 6.2831853f);
            body->velocity = {5.f * std::cos(heading), 0.f, 5.f * std::sin(heading)};
            car.addComponent<BoxCollider>();
            bodies_.push_back(body);
        }
    }

    meta::Registry registry_;
    Prefs prefs_;
    WallClock clock_;
    Log log_;
    std::unique_ptr<Engine> engine_;
    physics::PhysicsWorld* physics_ = nullptr;
    std::vector<Rigidbody*> bodies_;
};

void BM_PhysicsStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    City city(n);
    int step = 0;
    for (int i = 0; i < 50; ++i)
        city.physics().fixedStep(0.02f); // contacts settle in
    for (auto _ : state) {
        city.physics().fixedStep(0.02f);
        city.keepInside(++step);
    }
    state.SetComplexityN(n);
    state.counters["contacts"] = static_cast<double>(city.physics().contactCount());
}
BENCHMARK(BM_PhysicsStep)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNLogN);

void BM_PhysicsFrame(benchmark::State& state) {
    City city(1000);
    int frame = 0;
    for (auto _ : state) {
        city.engine().frame();
        city.keepInside(++frame);
    }
    state.counters["steps/frame"] =
        benchmark::Counter(static_cast<double>(city.physics().steps()) / frame);
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep_City(benchmark::State& state) {
    app::GameApp game(app::AppSettings{}, Prefs::inMemory(), WallClock::fixed(0, 0));
    game::GameManager::currentChapter() = 1;
    game::GameManager::Instance().CurrentLevel = 1;
    game::GameManager::Instance().CurrentCar = 1;
    game::GameManager::Instance().CurrentBike = 1;
    game.loadScene(6);
    game::LevelManager::Instance()->OK_DIALOG_PRESSED();
    auto* car = game::LevelManager::Instance()
                    ->cars[0]
                    .get()
                    ->getComponent<kits::vehicles::CarController>();
    for (int i = 0; i < 60; ++i)
        game.engine().frame();
    auto* physics = game.engine().system<physics::PhysicsWorld>();
    auto staticColliders = [&game] {
        std::vector<Collider*> out;
        game.engine().world().forEachObject([&](GameObject& o) {
            for (Collider* c : o.getComponents<Collider>())
                if (c->isActiveAndEnabled() && !c->isTrigger && !c->attachedRigidbody())
                    out.push_back(c);
            return true;
        });
        return out;
    };
    const std::vector<Collider*> statics = staticColliders();
    Transform* nudged = state.range(0) && !statics.empty() ? &statics.back()->transform() : nullptr;
    int step = 0;
    for (auto _ : state) {
        // Across town and back, by the roads, with the controller steering between steps.
        if (step++ % 1500 == 0)
            car->driveTo((step / 1500) % 2 ? Vec3(0.f, -58.32f, 20.f)
                                           : Vec3(112.f, -58.32f, 132.f));
        if (nudged)
            nudged->translate({step % 2 ? 0.01f : -0.01f, 0.f, 0.f});
        car->update();
        physics->fixedStep(0.02f);
    }
    state.counters["static_colliders"] = static_cast<double>(staticColliders().size());
}
BENCHMARK(BM_PhysicsStep_City)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
