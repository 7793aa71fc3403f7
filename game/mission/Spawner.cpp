#include "game/mission/Spawner.h"

#include "engine/core/Math.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TemplateData.h"
#include "engine/scene/World.h"

namespace game {

namespace {

// The street level of the gameplay scene: copies stand on it whatever this object's height.
constexpr float spawnHeight = -58.28f;

// A copy keeps the rotation its template was authored with, as a plain copy of the template
// would; a template that gives none is unrotated.
engine::Quat authoredRotation(const engine::Prefab& prefab) {
    const engine::Json* object = prefab.data ? prefab.data->object : nullptr;
    if (!object || !object->is_object())
        return engine::math::identity();
    const auto rotation = object->find("rotation");
    float euler[3] = {0.f, 0.f, 0.f};
    if (rotation == object->end() || !engine::readJsonNumbers(*rotation, 3, euler))
        return engine::math::identity();
    return engine::math::fromEuler(engine::Vec3(euler[0], euler[1], euler[2]));
}

} // namespace

void Spawner::Spawn() {
    const engine::Vec3 here = transform().position();
    engine::instantiate(world(), spawn, engine::Vec3(here.x, spawnHeight, here.z),
                        authoredRotation(spawn));
}

void Spawner::describe(engine::meta::TypeBuilder<Spawner>& t) {
    t.field("spawn", &Spawner::spawn)
        .help("the template copied")
        .op("Spawn", &Spawner::Spawn)
        .help("makes a copy of the template below or above this object, at a fixed height");
}

} // namespace game
