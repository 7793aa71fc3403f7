/*
 * Fills a Registry with the engine's own entries: a static Time, the GameObject properties, then
 * whatever each service layer adds. Free functions wrap the current engine's clocks and are passed
 * by address, while GameObject uses small lambdas over its accessors. No getter here runs during
 * registration; values are fetched later, when a field is read.
 */
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine::meta {

namespace {
// Asks engine::run() on every call and keeps no reference, so getters that are registered once
// follow whichever engine is current at the time of the read.
Time& clocks() {
    return engine::run().time();
}
float timeScale() {
    return clocks().timeScale;
}
// Negative scales are stored as 0, so -0.5 becomes 0 while 2 stays 2; there is no upper limit.
void setTimeScale(float s) {
    clocks().timeScale = s < 0.f ? 0.f : s;
}
float gameTime() {
    return static_cast<float>(clocks().time);
}
float realtimeSinceStartup() {
    return static_cast<float>(clocks().realtime);
}
float deltaTime() {
    return clocks().deltaTime;
}
float unscaledDeltaTime() {
    return clocks().unscaledDeltaTime;
}
float smoothDeltaTime() {
    return clocks().smoothDeltaTime;
}
float fixedDeltaTime() {
    return clocks().fixedDeltaTime;
}
// Cast to int because Registry::kindOf() has no case for other integer widths; such a type would
// be taken for a Record and get no read function.
int frameCount() {
    return static_cast<int>(clocks().frameCount);
}
int physicsSteps() {
    return static_cast<int>(clocks().physicsSteps);
}

// An empty tag: add<T>() keys descriptions by C++ type, so the static entry needs a type of its
// own. No instance is needed, as static getters ignore the object pointer.
struct TimeStatics {};
} // namespace

// Call once per Registry. A second call would find the same TypeInfo entries and append the same
// fields again, as the builder doesn't look for duplicates.
void registerEngineTypes(Registry& r) {
    r.add<TimeStatics>("Time", [](TypeBuilder<TimeStatics>& t) {
        t.staticProperty("timeScale", &timeScale, &setTimeScale)
            .staticProperty("time", &gameTime)
            .staticProperty("realtimeSinceStartup", &realtimeSinceStartup)
            .staticProperty("deltaTime", &deltaTime)
            .staticProperty("unscaledDeltaTime", &unscaledDeltaTime)
            .staticProperty("smoothDeltaTime", &smoothDeltaTime)
            .staticProperty("fixedDeltaTime", &fixedDeltaTime)
            .staticProperty("frameCount", &frameCount)
            .staticProperty("physicsSteps", &physicsSteps);
    });

    // What a query can read of any object (and of a component's object).
    r.add<GameObject>("GameObject", [](TypeBuilder<GameObject>& t) {
        // Entries given one lambda are read-only: active, parent, children, forward and path. To
        // switch an object on or off, write activeSelf; active only reports activeInHierarchy().
        // Note that scale is the local one.
        t.computed<bool>("active", [](GameObject& o) { return o.activeInHierarchy(); })
            .computed<bool>(
                "activeSelf", [](GameObject& o) { return o.activeSelf(); },
                [](GameObject& o, bool v) { o.setActive(v); })
            .computed<std::string>(
                "name", [](GameObject& o) { return o.name(); },
                [](GameObject& o, const std::string& v) { o.setName(v); })
            .computed<std::string>(
                "tag", [](GameObject& o) { return o.tag(); },
                [](GameObject& o, const std::string& v) { o.setTag(v); })
            .computed<int>(
                "layer", [](GameObject& o) { return o.layer(); },
                [](GameObject& o, int v) { o.setLayer(v); })
            .computed<Ref<GameObject>>("parent",
                                       [](GameObject& o) { return Ref<GameObject>(o.parent()); })
            .computed<std::vector<Ref<GameObject>>>("children",
                                                    [](GameObject& o) {
                                                        // A new list is built for each read, so resizing the
                                                        // result leaves the object's own children alone.
                                                        std::vector<Ref<GameObject>> out;
                                                        for (const auto& c : o.children())
                                                            out.emplace_back(c.get());
                                                        return out;
                                                    })
            .computed<Vec3>(
                "position", [](GameObject& o) { return o.transform().position(); },
                [](GameObject& o, Vec3 v) { o.transform().setPosition(v); })
            .computed<Vec3>(
                "localPosition", [](GameObject& o) { return o.transform().localPosition(); },
                [](GameObject& o, Vec3 v) { o.transform().setLocalPosition(v); })
            .computed<Vec3>(
                "rotation", [](GameObject& o) { return o.transform().eulerAngles(); },
                [](GameObject& o, Vec3 v) { o.transform().setEulerAngles(v); })
            .computed<Vec3>(
                "localRotation", [](GameObject& o) { return o.transform().localEulerAngles(); },
                [](GameObject& o, Vec3 v) { o.transform().setLocalEulerAngles(v); })
            .computed<Vec3>(
                "scale", [](GameObject& o) { return o.transform().localScale(); },
                [](GameObject& o, Vec3 v) { o.transform().setLocalScale(v); })
            .computed<Vec3>("forward", [](GameObject& o) { return o.transform().forward(); })
            .computed<Vec3>(
                "anchoredPosition",
                [](GameObject& o) { return o.transform().anchoredPosition3D(); },
                [](GameObject& o, Vec3 v) { o.transform().setAnchoredPosition3D(v); })
            .computed<std::string>("path", [](GameObject& o) { return o.path(); });
    });

    // The services, each with its own list.
    ui::registerTypes(r);
    // Layers may refer to each other's types in either order: typeOf() hands out a placeholder,
    // and the later add() fills in that same TypeInfo.
    audio::registerTypes(r);
    anim::registerTypes(r);
    render::registerTypes(r);
    input::registerTypes(r);
    physics::registerTypes(r);
    tween::registerTypes(r);
}

} // namespace engine::meta
