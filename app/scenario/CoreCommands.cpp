// The commands that need nothing beyond the engine and the app: set-up, running frames and
// scenes, calls and writes through the registry, and the checks on values, scenes, objects,
// texts and the log.

#include "app/GameApp.h"
#include "app/scenario/Commands.h"
#include "app/scenario/Compare.h"
#include "engine/core/WallClock.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <cmath>
#include <ostream>

namespace app::scenario {

namespace {

// Frames a headless host runs in `seconds` of real time. The slack keeps rounding from adding
// a frame: 1s at 60 fps is 60 frames, not 61.
std::int64_t framesFor(double seconds, double interval) {
    if (seconds <= 0)
        return 0;
    return static_cast<std::int64_t>(std::ceil(seconds / interval - 1e-6));
}

std::string limitText(double seconds) {
    return formatNumber(seconds) + "s";
}

// "GameData.Coins == 500"
std::string expectation(const Query& q, Comparison op, const Operand& value) {
    return describe(q) + " " + std::string(describe(op)) + " " + describe(value);
}

// A right side that is itself a query shows its value too.
bool rightIsQuery(const Operand& value) {
    return std::holds_alternative<Query>(value.value);
}

struct Check {
    bool holds = false;
    bool final = false; // it cannot come to hold by waiting
    std::string found;  // the value found, when there was one
    std::string error;  // why there was none (no such component yet, a null reference)
};

Check checkOnce(Session& s, const Query& q, Comparison op, const Operand& value) {
    Result<Found> left = s.queries().evaluate(q);
    if (!left)
        return Check{false, false, {}, left.error()};
    Result<Found> right = s.queries().operand(value, left->type);
    if (!right)
        return Check{false, false, {}, right.error()};
    const Verdict v = compare(*left, op, *right);
    std::string found = show(*left);
    if (rightIsQuery(value))
        found += " (" + describe(value) + " is " + show(*right) + ")";
    if (!v.problem.empty())
        return Check{false, true, found + ": " + v.problem, {}};
    return Check{v.holds, false, found, {}};
}

Outcome frames(Session& s, std::int64_t count) {
    engine::Engine& e = s.app().engine();
    for (std::int64_t i = 0; i < count; ++i)
        e.frame();
    return Outcome::done();
}

Outcome loaded(const std::optional<std::string>& error) {
    return error ? Outcome::failed(*error) : Outcome::done();
}

// ---- set-up ----------------------------------------------------------------------------

Outcome seed(Session& s, const Seed& c) {
    s.app().setSeed(c.value);
    return Outcome::done();
}

Outcome clockSet(Session& s, const ClockSet& c) {
    const std::optional<engine::WallClock> clock = engine::WallClock::parseIso(c.iso);
    if (!clock)
        return Outcome::failed("not a date-time: " + c.iso);
    s.app().clock().set(clock->utcMicros(), clock->tzOffsetMinutes());
    return Outcome::done();
}

Outcome clockShift(Session& s, const ClockShift& c) {
    s.app().clock().shift(c.seconds);
    return Outcome::done();
}

Outcome prefSet(Session& s, const PrefSet& c) {
    engine::Prefs& prefs = s.app().prefs();
    switch (c.type) {
    case PrefType::Int:
        prefs.setInt(c.key, static_cast<int>(std::get<std::int64_t>(c.value)));
        break;
    case PrefType::Float:
        prefs.setFloat(c.key, static_cast<float>(std::get<double>(c.value)));
        break;
    case PrefType::String:
        prefs.setString(c.key, std::get<std::string>(c.value));
        break;
    }
    prefs.commit();
    return Outcome::done();
}

Outcome prefDelete(Session& s, const PrefDelete& c) {
    s.app().prefs().deleteKey(c.key);
    s.app().prefs().commit();
    return Outcome::done();
}

Outcome platform(Session& s, const Platform& c) {
    s.app().settings().android = c.kind == PlatformKind::Android;
    s.app().applyPlatform();
    return Outcome::done();
}

Outcome fps(Session& s, const Fps& c) {
    s.app().setFrameRate(c.value);
    return Outcome::done();
}

// ---- running -----------------------------------------------------------------------------

Outcome wait(Session& s, const Wait& c) {
    return frames(s, framesFor(c.seconds, s.app().engine().frameInterval()));
}

Outcome waitUntil(Session& s, const WaitUntil& c) {
    const std::int64_t limit = framesFor(c.limitSeconds, s.app().engine().frameInterval());
    std::int64_t ran = 0;
    while (true) {
        if (ran < limit) {
            s.app().engine().frame();
            ++ran;
        }
        const Check check = checkOnce(s, c.query, c.op, c.operand);
        if (check.holds)
            return Outcome::done();
        if (!check.final && ran < limit)
            continue;
        const std::string expected =
            expectation(c.query, c.op, c.operand) + " within " + limitText(c.limitSeconds);
        const std::string after = " after " + std::to_string(ran) + " frame(s)";
        if (!check.error.empty())
            return Outcome::failed("expected " + expected + "," + after + ": " + check.error);
        return Outcome::mismatch(expected, check.found + after);
    }
}

// ---- acting ------------------------------------------------------------------------------

Outcome call(Session& s, const Call& c) {
    Result<Found> r = s.queries().evaluate(c.query);
    return r ? Outcome::done() : Outcome::failed(r.error());
}

Outcome set(Session& s, const Set& c) {
    const std::optional<std::string> error = s.queries().assign(c.query, c.value);
    return error ? Outcome::failed(*error) : Outcome::done();
}

// A placement, not a push: the bodies that move with the object are left at rest there, so
// nothing carries on at the speed it had where it was (the physics keeps no pose of its own
// to snap back to). Its trigger contacts are found at the next physics step.
void place(engine::GameObject& object, engine::Vec3 to) {
    object.transform().setPosition(to);
    for (engine::Rigidbody* body : object.getComponentsInChildren<engine::Rigidbody>(true))
        body->velocity = engine::Vec3(0.f);
}

Outcome move(Session& s, const Move& c) {
    Result<engine::GameObject*> target = s.queries().object(c.target);
    if (!target)
        return Outcome::failed(target.error());
    engine::Vec3 to(static_cast<float>(c.position[0]), static_cast<float>(c.position[1]),
                    static_cast<float>(c.position[2]));
    if (c.near) {
        Result<engine::GameObject*> other = s.queries().object(*c.near);
        if (!other)
            return Outcome::failed(other.error());
        // Within one unit, and never exactly on it.
        to = (*other)->transform().position() + engine::Vec3(0.5f, 0.f, 0.f);
    }
    place(**target, to);
    return Outcome::done();
}

// ---- checking ----------------------------------------------------------------------------

Outcome expect(Session& s, const Expect& c) {
    const Check check = checkOnce(s, c.query, c.op, c.operand);
    if (check.holds)
        return Outcome::done();
    if (!check.error.empty())
        return Outcome::failed(check.error);
    return Outcome::mismatch(expectation(c.query, c.op, c.operand), check.found);
}

Outcome expectScene(Session& s, const ExpectScene& c) {
    const engine::Scene* scene = s.app().engine().world().activeScene();
    if (!scene)
        return Outcome::mismatch("scene " + std::to_string(c.index), "no scene loaded");
    if (scene->buildIndex() == c.index)
        return Outcome::done();
    return Outcome::mismatch("scene " + std::to_string(c.index),
                             "scene " + std::to_string(scene->buildIndex()) + " " +
                                 quoteText(scene->name()));
}

Outcome expectActive(Session& s, const ExpectActive& c) {
    Result<engine::GameObject*> o = s.queries().object(c.target);
    if (!o)
        return Outcome::failed(o.error());
    const bool active = (*o)->activeInHierarchy();
    if (active == c.active)
        return Outcome::done();
    const auto word = [](bool b) { return std::string(b ? "active" : "inactive"); };
    std::string found = word(active);
    if (!active && (*o)->activeSelf())
        found += " (itself active, under an inactive parent)";
    return Outcome::mismatch(describe(c.target) + " " + word(c.active), found);
}

Outcome expectText(Session& s, const ExpectText& c) {
    Query q = c.target;
    q.segments.push_back(Segment{Segment::Kind::Member, "text", 0, {}});
    Result<Found> text = s.queries().evaluate(q);
    if (!text)
        return Outcome::failed(text.error());
    const std::string* got = text->value.as<std::string>();
    if (got && *got == c.text)
        return Outcome::done();
    return Outcome::mismatch("text " + quoteText(c.text) + " in " + describe(c.target),
                             show(*text));
}

Outcome expectLog(Session& s, const ExpectLog& c) {
    const engine::Log& log = s.app().log();
    if (log.containsSinceMark(c.text))
        return Outcome::done();
    const std::size_t lines = log.sinceMark().size();
    return Outcome::mismatch("a log line containing " + quoteText(c.text),
                             "none among " + std::to_string(lines) +
                                 " line(s) since the last clear");
}

Outcome clear(Session& s, const Clear&) {
    s.app().log().clearMark();
    s.commands().clearRecords(s);
    return Outcome::done();
}

Outcome print(Session& s, const Print& c) {
    Result<std::string> text = s.queries().describeValue(c.query);
    if (!text)
        return Outcome::failed(text.error());
    s.out() << describe(c.query) << " = " << *text << "\n";
    return Outcome::done();
}

Outcome screen(Session& s, const Screen&) {
    s.out() << s.commands().screen(s);
    return Outcome::done();
}

} // namespace

void registerCoreCommands(CommandTable& t) {
    t.registerHandler<Seed>(seed);
    t.registerHandler<ClockSet>(clockSet);
    t.registerHandler<ClockShift>(clockShift);
    t.registerHandler<PrefSet>(prefSet);
    t.registerHandler<PrefDelete>(prefDelete);
    t.registerHandler<Platform>(platform);
    t.registerHandler<Fps>(fps);
    t.registerHandler<Boot>([](Session& s, const Boot&) { return loaded(s.app().loadScene(0)); });
    t.registerHandler<Restart>([](Session& s, const Restart&) {
        s.app().restart();
        return Outcome::done();
    });
    t.registerHandler<Load>(
        [](Session& s, const Load& c) { return loaded(s.app().loadScene(c.index)); });
    t.registerHandler<LoadFile>(
        [](Session& s, const LoadFile& c) { return loaded(s.app().loadFile(c.path)); });
    t.registerHandler<Frames>([](Session& s, const Frames& c) { return frames(s, c.count); });
    t.registerHandler<Wait>(wait);
    t.registerHandler<WaitUntil>(waitUntil);
    t.registerHandler<Call>(call);
    t.registerHandler<Set>(set);
    t.registerHandler<Move>(move);
    t.registerHandler<Expect>(expect);
    t.registerHandler<ExpectScene>(expectScene);
    t.registerHandler<ExpectActive>(expectActive);
    t.registerHandler<ExpectText>(expectText);
    t.registerHandler<ExpectLog>(expectLog);
    t.registerHandler<Clear>(clear);
    t.registerHandler<Print>(print);
    t.registerHandler<Screen>(screen);
}

} // namespace app::scenario
