#pragma once
// A headless engine with a tween manager, at 4 frames a second so every frame delta (0.25 s)
// and every sum of them is exact in binary.

#include "engine/tween/TweenManager.h"
#include "tests/engine/support/EngineFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::test {

class TweenFixture : public EngineFixture {
  protected:
    TweenFixture() {
        engine->setFrameRate(4);
        manager = &engine->addSystem(std::make_unique<tween::TweenManager>(*engine));
    }
    tween::TweenManager& tm() { return *manager; }
    double now() { return time().realtime; }

    tween::TweenManager* manager = nullptr;
};

// A float a tween can read and write, with every value it was given.
struct Tracked {
    float value = 0.f;
    std::vector<float> seen;
    auto getter() {
        return [this] { return value; };
    }
    auto setter() {
        return [this](float v) {
            value = v;
            seen.push_back(v);
        };
    }
};

} // namespace engine::test
