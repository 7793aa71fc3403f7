#include "game/mission/BikeSpawn.h"

#include "engine/core/Math.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Queries.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/level/LevelData.h"
#include "game/level/LevelManager.h"

namespace game {

namespace {

constexpr float probeDrop = 3.f;       // the probe sits this far below the spawn point
constexpr float rightTestLength = 1.f; // the right side is tested over one unit only
constexpr float sideShare = 0.25f;     // of `dis`, towards the free side
constexpr float liftOverProbe = 2.f;
constexpr float aheadOfProbe = 2.f;
constexpr float unusedHeight = 0.f;

// The spawn point of the level being played, or null.
engine::GameObject* currentSpawnPoint(const LevelManager& controller) {
    const LevelData* level = controller.currentLevel.get();
    return level ? level->SpawnPoint.get() : nullptr;
}

} // namespace

// The button's bindings run whether or not it is showing: the bike has only just appeared and
// the mount zone has not reported it yet, so its "enter" button is still hidden.
void BikeSpawn::StartSpawn() {
    Spawn();
    if (enterbtn)
        enterbtn->onClick.invoke();
}

void BikeSpawn::Spawn() {
    LevelManager* controller = LevelManager::Instance();
    if (!controller)
        return;
    placeBike(BikeDistance, unusedHeight, controller->CurrentBike);
}

void BikeSpawn::placeBike(float dis, float /*height*/, engine::Ref<engine::GameObject> Vehical) {
    LevelManager* controller = LevelManager::Instance();
    engine::GameObject* spawnPoint = controller ? currentSpawnPoint(*controller) : nullptr;
    if (!spawnPoint)
        return;
    const engine::Transform& spawn = spawnPoint->transform();

    // The probe is a real object so its right and forward come from the spawn point's Euler
    // angles exactly as the bike's will; it is gone again at the end of the frame.
    engine::GameObject& probe = world().createObject("Bike Spawn Probe");
    probe.transform().setPosition(spawn.position() + engine::math::up() * -probeDrop);
    probe.transform().setEulerAngles(spawn.eulerAngles());
    const engine::Vec3 origin = probe.transform().position();
    const engine::Vec3 right = probe.transform().right();

    float side = sideShare * dis;
    if (engine::physics::linecast(origin, origin + right * rightTestLength, HitRight)) {
        if (engine::physics::linecast(origin, origin - right * dis, HitLeft)) {
            probe.destroy(); // boxed in on both sides: the bike stays as it was
            return;
        }
        side = -sideShare * dis;
    }

    if (engine::GameObject* bike = Vehical.get()) {
        bike->setActive(true);
        bike->transform().setPosition(origin + right * side + engine::math::up() * liftOverProbe +
                                      probe.transform().forward() * aheadOfProbe);
        bike->transform().setEulerAngles(spawn.eulerAngles());
    }
    probe.destroy();
}

void BikeSpawn::describe(engine::meta::TypeBuilder<BikeSpawn>& t) {
    t.field("BikeDistance", &BikeSpawn::BikeDistance)
        .help("the width of the side clearance test beside the spawn point, in metres")
        .field("HitRight", &BikeSpawn::HitRight)
        .help("the last clearance test on the right")
        .field("HitLeft", &BikeSpawn::HitLeft)
        .help("the last clearance test on the left")
        .field("enterbtn", &BikeSpawn::enterbtn)
        .help("the bike enter button, pressed once the bike is placed")
        .op("StartSpawn", &BikeSpawn::StartSpawn)
        .help("brings the kept bike in beside the spawn point and mounts the player")
        .op("Spawn", &BikeSpawn::Spawn)
        .help("places the kept bike on the free side of the spawn point and presses enter")
        .op("placeBike", &BikeSpawn::placeBike)
        .help("places the bike given a quarter of the distance given to the free side of the spawn "
              "point; nothing when both sides are blocked");
}

} // namespace game
