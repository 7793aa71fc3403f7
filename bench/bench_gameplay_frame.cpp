// One frame of the gameplay scene with a level running: the on-foot player live and falling
// free, the level's enemies up, the HUD, the level timer ticking every second, the controller's
// routines and the engine's services (physics step, tweens, audio, minimap, follow camera).
// Target: under 50 microseconds a frame on one core. Reported with the number of live objects
// (scene objects in an active hierarchy), of all objects in the world and of the live static
// colliders (solid colliders with no body: the city's buildings and the scenery).
#include "app/GameApp.h"
#include "bench/PlayInto.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "kits/shooter/PlayerCharacter.h"
#include "kits/shooter/PlayerMotor.h"
#include "kits/vehicles/VehicleController.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>

namespace {

struct Level {
    int chapter;
    int level;
};

std::unique_ptr<app::GameApp> playInto(Level chosen) {
    return bench::playInto(chosen.chapter, chosen.level);
}

void countObjects(benchmark::State& state, const engine::World& world) {
    std::size_t live = 0;
    std::size_t all = 0;
    std::size_t staticColliders = 0;
    world.forEachObject([&](engine::GameObject& o) {
        ++all;
        if (o.activeInHierarchy())
            ++live;
        for (const engine::Collider* c : o.getComponents<engine::Collider>())
            if (c->isActiveAndEnabled() && !c->isTrigger && !c->attachedRigidbody())
                ++staticColliders;
        return true;
    });
    state.counters["live_objects"] = static_cast<double>(live);
    state.counters["all_objects"] = static_cast<double>(all);
    state.counters["static_colliders"] = static_cast<double>(staticColliders);
}

void runFrames(benchmark::State& state, Level level, bool drive = false, bool walk = false) {
    std::unique_ptr<app::GameApp> game = playInto(level);
    engine::Engine& engine = game->engine();
    if (drive) {
        // Far enough down the street that the car is still driving when the bench ends.
        engine::GameObject* car = game::LevelManager::Instance()->cars[0].get();
        car->getComponent<kits::vehicles::CarController>()->driveTo(
            engine::Vec3(0.f, -58.32f, 1e9f));
    }
    auto* motor = walk ? engine.world().findFirst<kits::shooter::PlayerMotor>() : nullptr;
    int frame = 0;
    for (auto _ : state) {
        // To and fro across the square, so the walk never ends.
        if (motor && frame++ % 600 == 0)
            motor->WalkTo(engine::Vec3((frame / 600) % 2 ? -40.f : 40.f, -58.32f, 20.f));
        engine.frame();
    }
    countObjects(state, engine.world());
    // 1 while the level still runs at the end (neither won nor lost): the figure is a level's.
    state.counters["level_running"] =
        game::GameManager::Instance().GameStatus.value_or("") != "Loose" &&
                !game::LevelManager::Instance()->iscomplete
            ? 1.0
            : 0.0;
}

// Chapter index 2, level 3: an endless hold-out on foot with twelve attackers.
void BM_GameplayFrame_OnFootHoldOut(benchmark::State& state) {
    runFrames(state, {2, 3});
}
// Chapter index 1, level 1: at the wheel, driving.
void BM_GameplayFrame_Driving(benchmark::State& state) {
    runFrames(state, {1, 1}, true);
}
// Chapter index 3, level 2: zombie mode, twenty-four zombies.
void BM_GameplayFrame_ZombieMode(benchmark::State& state) {
    runFrames(state, {3, 2});
}
// Chapter index 2, level 9: the last stand at the docks, twenty-four attackers, the player
// walking across the square the while (the walker meets the city's colliders every step).
void BM_GameplayFrame_DocksWalking(benchmark::State& state) {
    runFrames(state, {2, 9}, false, true);
}

// Chapter index 1, level 7: the busiest mission level, a bus escort at the wheel: the bus
// driving its route, a helicopter wave patrolling, and six civilians walking their paths.
void BM_GameplayFrame_BusEscortWaves(benchmark::State& state) {
    runFrames(state, {1, 7}, true);
}

// Each run plays the first 50 s of a fresh level (3,000 frames), which every one of these
// levels lasts: a longer run would time out the bus escort and measure its result panel.
void levelFrames(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_GameplayFrame_OnFootHoldOut)->Apply(levelFrames);
BENCHMARK(BM_GameplayFrame_Driving)->Apply(levelFrames);
BENCHMARK(BM_GameplayFrame_ZombieMode)->Apply(levelFrames);
BENCHMARK(BM_GameplayFrame_BusEscortWaves)->Apply(levelFrames);
BENCHMARK(BM_GameplayFrame_DocksWalking)->Apply(levelFrames);

} // namespace

BENCHMARK_MAIN();
