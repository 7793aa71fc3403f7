// Physics step cost: n moving bodies among n triggers, spread over a square at a steady
// density (as a city grows, it grows in area), with gravity, a ground and trigger handlers.
// BM_PhysicsStep reports the per-step cost at 100, 1,000 and 10,000 and fits it against
// n log n; BM_PhysicsFrame is a whole frame of 1,000 against 1,000 (50 steps per 60 frames).
// BM_PhysicsStep_City is one step of the gameplay scene with the whole city loaded and a car
// driving across town by the roads, reported with the number of static colliders; with the
// argument 1, a building is also nudged to and fro in every step (what a level pays while it
// animates a piece of scenery: the building's own grid cells, no more).
//
// BM_CityRay and BM_CityStep take the level's scenery (every box of the gameplay scene's city)
// and lay it out 1x, 2x2 and 4x4 times: rays across town (100 m, at eye height, from and
// along seeded random points and headings), and a step of 54 car-sized bodies driving in the
// first copy (with a second argument of 1, one building is also nudged in every step). With
// Debian's Bullet found, BM_BulletCityRay and BM_BulletCityStep do the same work on the same
// boxes in Bullet (a btDbvtBroadphase world, a closest-hit ray test; one fixed 0.02 s step),
// and each of ours reports its time over Bullet's as "x_bullet", and over its own at 1x as
// "x_1x" (the goal: the step does not grow with the city).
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

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifdef PURSUIT_HAVE_BULLET
#include <btBulletDynamicsCommon.h>
#endif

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

// ----------------------------------------------------------------- the city, 1x to 16x

struct CityLayout {
    std::vector<physics::Box> boxes; // the level's solid scenery, world space
    physics::Aabb extent;
    float ground = 0.f;
};

// The gameplay scene's scenery, read once.
const CityLayout& levelCity() {
    static const CityLayout layout = [] {
        CityLayout out;
        app::GameApp game(app::AppSettings{}, Prefs::inMemory(), WallClock::fixed(0, 0));
        game::GameManager::currentChapter() = 1;
        game::GameManager::Instance().CurrentLevel = 1;
        game.loadScene(6);
        auto* physics = game.engine().system<physics::PhysicsWorld>();
        out.ground = physics && physics->groundHeight() ? *physics->groundHeight() : 0.f;
        bool first = true;
        game.engine().world().forEachObject([&](GameObject& o) {
            for (Collider* c : o.getComponents<Collider>()) {
                if (!c->isActiveAndEnabled() || c->isTrigger || c->attachedRigidbody() ||
                    c->worldShape().kind != physics::Shape::Kind::Box)
                    continue;
                out.boxes.push_back(c->worldShape().box);
                const physics::Aabb b = c->bounds();
                out.extent.min = first ? b.min : glm::min(out.extent.min, b.min);
                out.extent.max = first ? b.max : glm::max(out.extent.max, b.max);
                first = false;
            }
            return true;
        });
        return out;
    }();
    return layout;
}

// Copy (i, j) of the city, side by side on the ground plane.
Vec3 tileOffset(const CityLayout& city, int i, int j) {
    const Vec3 size = city.extent.max - city.extent.min;
    return {static_cast<float>(i) * (size.x + 10.f), 0.f, static_cast<float>(j) * (size.z + 10.f)};
}

struct CityRay {
    Vec3 origin, direction;
};
constexpr float kRayLength = 100.f;
constexpr int kCityBodies = 54;

std::vector<CityRay> cityRays(const CityLayout& city, int side) {
    Random random(7);
    const Vec3 far = tileOffset(city, side - 1, side - 1) + city.extent.max;
    std::vector<CityRay> rays;
    for (int i = 0; i < 512; ++i) {
        const float heading = random.range(0.f, 6.2831853f);
        rays.push_back({{random.range(city.extent.min.x, far.x), city.ground + 1.5f,
                         random.range(city.extent.min.z, far.z)},
                        {std::cos(heading), 0.f, std::sin(heading)}});
    }
    return rays;
}

// Where the bodies start: on a lattice over the first copy, clear of every building.
struct CityBody {
    Vec3 position, velocity;
};
std::vector<CityBody> cityBodies(const CityLayout& city) {
    Random random(11);
    std::vector<CityBody> out;
    const Vec3 half{1.f, 0.75f, 2.f};
    for (float x = city.extent.min.x + 3.f; x < city.extent.max.x && out.size() < kCityBodies;
         x += 7.f)
        for (float z = city.extent.min.z + 3.f; z < city.extent.max.z && out.size() < kCityBodies;
             z += 9.f) {
            const Vec3 p{x, city.ground + half.y + 0.01f, z};
            const physics::Aabb mine{p - half - Vec3(0.5f), p + half + Vec3(0.5f)};
            bool clear = true;
            for (const physics::Box& b : city.boxes)
                clear = clear && !physics::Shape::of(b).bounds().overlaps(mine);
            if (!clear)
                continue;
            const float heading = random.range(0.f, 6.2831853f);
            out.push_back({p, {8.f * std::cos(heading), 0.f, 8.f * std::sin(heading)}});
        }
    return out;
}

class ScaledCity {
  public:
    explicit ScaledCity(int side) : prefs_(Prefs::inMemory()), clock_(WallClock::fixed(0, 0)) {
        meta::registerEngineTypes(registry_);
        physics::registerTypes(registry_);
        engine_ = std::make_unique<Engine>(registry_, Device{prefs_, clock_, log_}, 1);
        physics_ = &engine_->addSystem(std::make_unique<physics::PhysicsWorld>());
        const CityLayout& city = levelCity();
        physics_->setGroundHeight(city.ground);
        World& world = engine_->world();
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j)
                for (const physics::Box& b : city.boxes) {
                    GameObject& o = world.createObject("Building");
                    o.transform().setPosition(b.center + tileOffset(city, i, j));
                    o.transform().setRotation(
                        glm::quat_cast(glm::mat3(b.axes[0], b.axes[1], b.axes[2])));
                    o.addComponent<BoxCollider>()->size = b.half * 2.f;
                    buildings_.push_back(&o.transform());
                    ++colliders;
                }
        for (const CityBody& c : cityBodies(city)) {
            GameObject& o = world.createObject("Car");
            o.transform().setPosition(c.position);
            Rigidbody* body = o.addComponent<Rigidbody>();
            body->velocity = c.velocity;
            o.addComponent<BoxCollider>()->size = {2.f, 1.5f, 4.f};
            bodies_.push_back(body);
        }
        physics_->fixedStep(0.02f); // lists and grids made
    }
    physics::PhysicsWorld& physics() { return *physics_; }
    Transform* firstBuilding() { return buildings_.empty() ? nullptr : buildings_.front(); }
    // The bodies keep driving: turned round now and then, kept at speed.
    void keepDriving(int step) {
        if (step % 200 != 0)
            return;
        for (Rigidbody* b : bodies_)
            b->velocity = {-b->velocity.x, b->velocity.y, -b->velocity.z};
    }
    int colliders = 0;

  private:
    meta::Registry registry_;
    Prefs prefs_;
    WallClock clock_;
    Log log_;
    std::unique_ptr<Engine> engine_;
    physics::PhysicsWorld* physics_ = nullptr;
    std::vector<Rigidbody*> bodies_;
    std::vector<Transform*> buildings_;
};

// Bullet's time per iteration for the same work, by name and side, once measured.
std::map<std::string, double>& bulletTimes() {
    static std::map<std::string, double> times;
    return times;
}
void reportAgainstBullet(benchmark::State& state, const std::string& key, double ours) {
    const auto it = bulletTimes().find(key);
    if (it != bulletTimes().end() && it->second > 0.0)
        state.counters["x_bullet"] = ours / it->second;
}

double secondsPerIteration(const std::chrono::steady_clock::time_point start,
                           std::int64_t iterations) {
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return iterations > 0 ? spent.count() / static_cast<double>(iterations) : 0.0;
}

#ifdef PURSUIT_HAVE_BULLET
class BulletCity {
  public:
    explicit BulletCity(int side)
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
        const CityLayout& city = levelCity();
        world_.setGravity({0.f, physics::kStandardGravity, 0.f});
        ground_ = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), city.ground);
        addStatic(*ground_, btTransform::getIdentity());
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j)
                for (const physics::Box& b : city.boxes) {
                    shapes_.push_back(
                        std::make_unique<btBoxShape>(btVector3(b.half.x, b.half.y, b.half.z)));
                    const Vec3 c = b.center + tileOffset(city, i, j);
                    btMatrix3x3 basis(b.axes[0].x, b.axes[1].x, b.axes[2].x, b.axes[0].y,
                                      b.axes[1].y, b.axes[2].y, b.axes[0].z, b.axes[1].z,
                                      b.axes[2].z);
                    addStatic(*shapes_.back(), btTransform(basis, btVector3(c.x, c.y, c.z)));
                }
        carShape_ = std::make_unique<btBoxShape>(btVector3(1.f, 0.75f, 2.f));
        btVector3 inertia;
        carShape_->calculateLocalInertia(1000.f, inertia);
        for (const CityBody& c : cityBodies(city)) {
            btRigidBody::btRigidBodyConstructionInfo info(1000.f, nullptr, carShape_.get(),
                                                          inertia);
            info.m_startWorldTransform.setOrigin({c.position.x, c.position.y, c.position.z});
            auto body = std::make_unique<btRigidBody>(info);
            body->setLinearVelocity({c.velocity.x, c.velocity.y, c.velocity.z});
            body->setActivationState(DISABLE_DEACTIVATION);
            world_.addRigidBody(body.get());
            bodies_.push_back(std::move(body));
        }
        world_.stepSimulation(0.02f, 0);
    }
    ~BulletCity() {
        for (auto& b : bodies_)
            world_.removeRigidBody(b.get());
        for (auto& o : statics_)
            world_.removeCollisionObject(o.get());
    }
    btDiscreteDynamicsWorld& world() { return world_; }
    void keepDriving(int step) {
        if (step % 200 != 0)
            return;
        for (auto& b : bodies_)
            b->setLinearVelocity(-b->getLinearVelocity());
    }

  private:
    void addStatic(btCollisionShape& shape, const btTransform& at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&shape);
        o->setWorldTransform(at);
        world_.addCollisionObject(o.get());
        statics_.push_back(std::move(o));
    }
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::unique_ptr<btStaticPlaneShape> ground_;
    std::unique_ptr<btBoxShape> carShape_;
    std::vector<std::unique_ptr<btBoxShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

void BM_BulletCityRay(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    BulletCity city(side);
    const std::vector<CityRay> rays = cityRays(levelCity(), side);
    std::size_t i = 0, hits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const CityRay& r = rays[i++ % rays.size()];
        const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        const Vec3 end = r.origin + r.direction * kRayLength;
        btCollisionWorld::ClosestRayResultCallback hit(from, {end.x, end.y, end.z});
        city.world().rayTest(from, {end.x, end.y, end.z}, hit);
        hits += hit.hasHit();
    }
    bulletTimes()["ray" + std::to_string(side)] = secondsPerIteration(start, state.iterations());
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_BulletCityRay)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_BulletCityStep(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    BulletCity city(side);
    int step = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        city.world().stepSimulation(0.02f, 0);
        city.keepDriving(++step);
    }
    bulletTimes()["step" + std::to_string(side)] = secondsPerIteration(start, state.iterations());
}
BENCHMARK(BM_BulletCityStep)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
#endif

// Our own time per iteration at 1x, by name, for the growth with the city ("x_1x").
std::map<std::string, double>& firstCopyTimes() {
    static std::map<std::string, double> times;
    return times;
}
void reportGrowth(benchmark::State& state, const std::string& key, int side, double ours) {
    if (side == 1)
        firstCopyTimes()[key] = ours;
    const auto it = firstCopyTimes().find(key);
    if (it != firstCopyTimes().end() && it->second > 0.0)
        state.counters["x_1x"] = ours / it->second;
}

void BM_CityRay(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    ScaledCity city(side);
    const std::vector<CityRay> rays = cityRays(levelCity(), side);
    std::size_t i = 0, hits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const CityRay& r = rays[i++ % rays.size()];
        hits += city.physics().raycast(r.origin, r.direction, kRayLength).has_value();
    }
    const double ours = secondsPerIteration(start, state.iterations());
    reportAgainstBullet(state, "ray" + std::to_string(side), ours);
    reportGrowth(state, "ray", side, ours);
    state.counters["colliders"] = city.colliders;
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_CityRay)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// With a second argument of 1, one building of the first copy is nudged to and fro in every
// step: what a level pays while it animates a piece of scenery, however big the city.
void BM_CityStep(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool nudge = state.range(1) != 0;
    ScaledCity city(side);
    Transform* nudged = nudge ? city.firstBuilding() : nullptr;
    int step = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (nudged)
            nudged->translate({step % 2 ? 0.01f : -0.01f, 0.f, 0.f});
        city.physics().fixedStep(0.02f);
        city.keepDriving(++step);
    }
    const double ours = secondsPerIteration(start, state.iterations());
    if (!nudge)
        reportAgainstBullet(state, "step" + std::to_string(side), ours);
    reportGrowth(state, nudge ? "nudged" : "step", side, ours);
    state.counters["colliders"] = city.colliders;
}
BENCHMARK(BM_CityStep)
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({4, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({4, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
