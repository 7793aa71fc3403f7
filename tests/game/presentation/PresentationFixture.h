#pragma once
// One run of the game's types on a device, at 4 frames a second so every frame delta (0.25 s)
// and every sum of them is exact in binary. Components are configured before their object is
// switched on, as a scene file sets fields before the object's hooks run.

#include "engine/loop/Engine.h"
#include "engine/loop/Services.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/GameTypes.h"
#include "tests/support/DeviceRun.h"

#include <functional>
#include <string>

namespace test {

class PresentationFixture : public DeviceRun {
  protected:
    static constexpr double kFps = 4.0;

    PresentationFixture() : DeviceRun({&game::registerGameTypes}) { newRun(); }

    void newRun() {
        startRun();
        engine::installServices(*engine);
        engine->setFrameRate(kFps);
    }

    engine::World& world() { return engine->world(); }
    // A live object at the root of the active scene (or under `parent`).
    engine::GameObject& spawn(std::string name, engine::GameObject* parent = nullptr) {
        return world().createObject(std::move(name), parent);
    }
    // `T` on a new object, set up by `configure` while the object is off, then switched on.
    template <class T>
    T& make(std::string name, const std::function<void(T&)>& configure = {},
            engine::GameObject* parent = nullptr) {
        engine::GameObject& o = spawn(std::move(name), parent);
        o.setActive(false);
        T& c = *o.addComponent<T>();
        if (configure)
            configure(c);
        o.setActive(true);
        return c;
    }
    void frames(int count) { engine->runFrames(count); }
    void seconds(double s) { frames(static_cast<int>(s * kFps + 0.5)); }
    void slowDown(float scale) { engine->time().timeScale = scale; }
};

} // namespace test
