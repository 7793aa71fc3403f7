/*
 * Builds the four engine services and hands their ownership to the Engine; PhysicsWorld is the one
 * that is built without a reference to it.
 */
#include "engine/loop/Services.h"

#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"

namespace engine {

void installServices(Engine& engine) {
    engine.addSystem(std::make_unique<input::InputSystem>(engine));
    engine.addSystem(std::make_unique<physics::PhysicsWorld>());
    engine.addSystem(std::make_unique<tween::TweenManager>(engine));
    engine.addSystem(std::make_unique<audio::AudioSystem>(engine));
}

} // namespace engine
