/*
 * Fills the meta registry with what scripts and queries can reach in the engine: the run's clocks
 * as "Time", the readable and writable properties of any GameObject, and then the lists of the
 * separate services. Small free functions and lambdas adapt each engine call to a getter or
 * setter. The Time functions look up the run in progress at each call, so one registry can serve
 * several runs in turn, while the GameObject lambdas work on the object they are handed.
 * Registering needs no running engine, but reading a clock does.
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

#include <algorithm>

namespace engine::meta {

namespace {
// Fetched anew on each call and not cached, because a restart makes a new Engine with its own
// Time. Asserts, through run(), that a run exists.
Time& clocks() {
    return engine::run().time();
}
float timeScale() {
    return clocks().timeScale;
}
// Negative scales become 0, so game time can be stopped but not made to run backwards: -0.5 is
// stored as 0, 0.25 as it is.
void setTimeScale(float s) {
    clocks().timeScale = s < 0.f ? 0.f : s;
}
// Narrowed to float for scripts. A float has about seven significant digits, so late in a long run
// the result is coarser than the engine's own clock; code that needs small differences should use
// deltaTime.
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
int frameCount() {
    return static_cast<int>(clocks().frameCount);
}
int physicsSteps() {
    return static_cast<int>(clocks().physicsSteps);
}

// An empty type that gives the registry something to attach the "Time" statics to. It holds no
// state; the values live in the run's Time.
struct TimeStatics {};
} // namespace

// Each property is a name, a getter, an optional setter and a help text that applies to the entry
// just before it. Leaving out the setter is how a property is offered for reading only, so adding
// one here opens that state to writes from scripts.
void registerEngineTypes(Registry& r) {
    r.add<TimeStatics>("Time", [](TypeBuilder<TimeStatics>& t) {
        // The only clock value with a setter; the others are results of the frame loop and are
        // offered for reading.
        t.staticProperty("timeScale", &timeScale, &setTimeScale)
            .help("how fast game time runs against real time: 1 normal, near 0 paused")
            .staticProperty("time", &gameTime)
            .help("seconds of game time since the run started")
            .staticProperty("realtimeSinceStartup", &realtimeSinceStartup)
            .help("seconds of real time since the run started, whatever the time scale")
            .staticProperty("deltaTime", &deltaTime)
            .help("this frame's seconds of game time")
            .staticProperty("unscaledDeltaTime", &unscaledDeltaTime)
            .help("this frame's seconds of real time")
            .staticProperty("smoothDeltaTime", &smoothDeltaTime)
            .help("the frame time smoothed over recent frames")
            .staticProperty("fixedDeltaTime", &fixedDeltaTime)
            .help("the physics step, 0.02 s of game time")
            .staticProperty("frameCount", &frameCount)
            .help("frames run so far")
            .staticProperty("physicsSteps", &physicsSteps)
            .help("physics steps run so far");
    });

    // What a query can read of any object (and of a component's object).
    r.add<GameObject>("GameObject", [](TypeBuilder<GameObject>& t) {
        // Reads the combined state and has no setter, since it also depends on the parents; writes
        // go through activeSelf. An object whose own flag is on under an inactive parent reads
        // active false and activeSelf true.
        t.computed<bool>("active", [](GameObject& o) { return o.activeInHierarchy(); })
            .help("active in the hierarchy: it and all its parents are active")
            .computed<bool>(
                "activeSelf", [](GameObject& o) { return o.activeSelf(); },
                [](GameObject& o, bool v) { o.setActive(v); })
            .help("its own active flag, whatever its parents")
            .computed<std::string>(
                "name", [](GameObject& o) { return o.name(); },
                [](GameObject& o, const std::string& v) { o.setName(v); })
            .help("the name its path is made of")
            .computed<std::string>(
                "tag", [](GameObject& o) { return o.tag(); },
                [](GameObject& o, const std::string& v) { o.setTag(v); })
            .help("the tag lookups by tag find it by")
            .computed<int>(
                "layer", [](GameObject& o) { return o.layer(); },
                [](GameObject& o, int v) { o.setLayer(v); })
            .help("its layer, 0 to 31, for ray masks")
            .computed<Ref<GameObject>>("parent",
                                       [](GameObject& o) { return Ref<GameObject>(o.parent()); })
            .help("the object above in the hierarchy, or null at the top")
            .computed<std::vector<Ref<GameObject>>>("children",
                                                    [](GameObject& o) {
                                                        // Built afresh on each read, so changing the
                                                        // returned list does not add, remove or reorder
                                                        // children. An object without children gives an
                                                        // empty list.
                                                        std::vector<Ref<GameObject>> out;
                                                        // Hands out references made from the raw pointers;
                                                        // the hierarchy keeps its own holders of the
                                                        // children.
                                                        for (const auto& c : o.children())
                                                            out.emplace_back(c.get());
                                                        return out;
                                                    })
            .help("the objects below, in order")
            .computed<Vec3>(
                "position", [](GameObject& o) { return o.transform().position(); },
                [](GameObject& o, Vec3 v) { o.transform().setPosition(v); })
            .help("world position")
            .computed<Vec3>(
                "localPosition", [](GameObject& o) { return o.transform().localPosition(); },
                [](GameObject& o, Vec3 v) { o.transform().setLocalPosition(v); })
            .help("position relative to its parent")
            .computed<Vec3>(
                "rotation", [](GameObject& o) { return o.transform().eulerAngles(); },
                [](GameObject& o, Vec3 v) { o.transform().setEulerAngles(v); })
            .help("world rotation as Euler angles in degrees")
            .computed<Vec3>(
                "localRotation", [](GameObject& o) { return o.transform().localEulerAngles(); },
                [](GameObject& o, Vec3 v) { o.transform().setLocalEulerAngles(v); })
            .help("rotation relative to its parent, Euler angles in degrees")
            .computed<Vec3>(
                "scale", [](GameObject& o) { return o.transform().localScale(); },
                [](GameObject& o, Vec3 v) { o.transform().setLocalScale(v); })
            .help("scale relative to its parent")
            .computed<Vec3>("forward", [](GameObject& o) { return o.transform().forward(); })
            .help("the unit vector it faces along (its local +z in the world)")
            .computed<Vec3>(
                "anchoredPosition",
                [](GameObject& o) { return o.transform().anchoredPosition3D(); },
                [](GameObject& o, Vec3 v) { o.transform().setAnchoredPosition3D(v); })
            .help("an interface element's position from its anchor")
            .computed<Vec2>(
                "portraitPosition",
                [](GameObject& o) {
                    // Two things can be absent: the whole portrait layout, or just its position
                    // when only a size was set. Either way the landscape position is returned, so
                    // a read gives a usable value before any portrait value exists.
                    const auto& p = o.transform().portrait();
                    return p && p->anchoredPosition ? *p->anchoredPosition
                                                    : o.transform().anchoredPosition();
                },
                [](GameObject& o, Vec2 v) {
                    // Works on a copy of the existing layout, or on a blank one if there is none,
                    // and puts the whole back at the end. Starting from a blank one each time
                    // would drop a portrait size set earlier.
                    Transform::Portrait p =
                        o.transform().portrait().value_or(Transform::Portrait{});
                    p.anchoredPosition = v;
                    // Records the landscape position as it stands at this write, next to the
                    // portrait one. It must be read before setPortrait is called with the result.
                    p.loadedAt = o.transform().anchoredPosition();
                    o.transform().setPortrait(p);
                })
            .help("an interface element's position on a screen taller than wide (its rect's "
                  "\"portrait\" anchoredPosition; else the landscape one)")
            .computed<Vec2>(
                "portraitSize",
                [](GameObject& o) {
                    const auto& p = o.transform().portrait();
                    // Falls back on its own, apart from the position: a layout with only a
                    // position still reads the landscape size here.
                    return p && p->sizeDelta ? *p->sizeDelta : o.transform().sizeDelta();
                },
                [](GameObject& o, Vec2 v) {
                    // Copy, change and put back as for portraitPosition, so a portrait position
                    // already set survives a change of size.
                    Transform::Portrait p =
                        o.transform().portrait().value_or(Transform::Portrait{});
                    // Each side is clamped separately, so a size cannot go negative: (-5, 40) is
                    // stored as (0, 40).
                    p.sizeDelta = Vec2(std::max(v.x, 0.f), std::max(v.y, 0.f));
                    o.transform().setPortrait(p);
                })
            .help("an interface element's size on a screen taller than wide (its rect's "
                  "\"portrait\" sizeDelta; else the landscape one)")
            .computed<std::string>("path", [](GameObject& o) { return o.path(); })
            .help("its hierarchy path from the scene root, as scripts name it");
    });

    // The services, each with its own list.
    ui::registerTypes(r);
    // A service's types are known to scripts only if its registerTypes is called in this list.
    // This does not install the service's system in a run; installServices or addSystem does that.
    audio::registerTypes(r);
    anim::registerTypes(r);
    render::registerTypes(r);
    input::registerTypes(r);
    physics::registerTypes(r);
    tween::registerTypes(r);
}

} // namespace engine::meta
