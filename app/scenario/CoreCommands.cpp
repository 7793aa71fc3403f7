// The commands that need nothing beyond the engine and the app: set-up, running frames and
// scenes, calls and writes through the registry, and the checks on values, scenes, objects,
// texts and the log.

#include "app/GameApp.h"
#include "app/scenario/ArgReader.h"
#include "app/scenario/Binder.h"
#include "app/scenario/Commands.h"
#include "app/scenario/Compare.h"
#include "app/scenario/Excerpt.h"
#include "app/scenario/ScriptTerms.h"
#include "engine/core/WallClock.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>

namespace app::scenario {

namespace {

// Frames a headless host runs in `seconds` of real time. The slack keeps rounding from adding
// a frame: 1s at 60 fps is 60 frames, not 61.
std::int64_t framesFor(double seconds, double interval) {
    // A zero or negative time gives no frames, so `wait` returns at once and `wait-until` makes a
    // single check without running anything.
    if (seconds <= 0)
        return 0;
    // A part of a frame counts as a whole one: with an interval of 1/60, 0.02s is 1.2 frames and
    // becomes 2. If 0.3s came out as 18.0000000001, ceil alone would give 19; less the slack it is
    // just under 18 and gives 18.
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
    // A literal is already spelled out in the expected text, so checkOnce adds the right side's
    // value only for a query, whose text does not tell what it evaluated to.
    return std::holds_alternative<Query>(value.value);
}

// The result of one comparison. checkOnce fills either `error` or `found`, not both, so callers
// test `holds`, then `error`, and use `found` for what is left.
struct Check {
    bool holds = false;
    bool final = false; // it cannot come to hold by waiting
    std::string found;  // the value found, when there was one
    std::string error;  // why there was none (no such component yet, a null reference)
    std::string note;   // " (text)" after the expected value when the kinds differ
};

// Kinds worth naming in a mismatch: both sides hold a value, of different kinds.
bool kindsDiffer(const Found& a, const Found& b) {
    // A null or an absent value already explains the mismatch by itself, so naming kinds there
    // would add nothing. Number against text counts as different; number against null does not.
    const std::string x = typeWord(a);
    const std::string y = typeWord(b);
    return x != y && x != "absent" && y != "absent" && x != "null" && y != "null";
}

Check checkOnce(Session& s, const Query& q, Comparison op, const Operand& value) {
    // The left side goes first because its static type is handed to operand(), which reads the
    // right side in the light of it. A bare enum name, for instance, has a meaning only next to
    // the type it is compared with.
    Result<Found> left = s.queries().evaluate(q);
    // A failed evaluation leaves `final` false: the object or component may appear in a later
    // frame, so waitUntil goes on trying, while expect reports the error straight away.
    if (!left)
        return Check{false, false, {}, left.error(), {}};
    Result<Found> right = s.queries().operand(value, left->type);
    if (!right)
        return Check{false, false, {}, right.error(), {}};
    const Verdict v = compare(*left, op, *right);
    std::string found = show(*left);
    if (rightIsQuery(value))
        found += " (" + describe(value) + " is " + show(*right) + ")";
    // Two values that cannot be compared in this way make the check final, so waitUntil stops at
    // this frame and does not use up the rest of its limit.
    if (!v.problem.empty())
        return Check{false, true, found + ": " + v.problem, {}, {}};
    if (!v.holds && kindsDiffer(*left, *right))
        return Check{
            // Each side's kind ends up beside its own value. With a text on the left and a number
            // on the right, `found` ends in " (text)" and `note` is " (number)", which the callers
            // put after the expected expression.
            false, false, found + " (" + typeWord(*left) + ")", {}, " (" + typeWord(*right) + ")"};
    return Check{v.holds, false, found, {}, {}};
}

Outcome stoppedAfter(std::int64_t ran) {
    return Outcome::interrupted("stopped by Ctrl-C after " + std::to_string(ran) + " frame(s)");
}

Outcome frames(Session& s, std::int64_t count) {
    engine::Engine& e = s.app().engine();
    // The flag is read before each frame, so `i` is exactly the number of frames that ran. An
    // interrupt that was already set when the command starts runs none and reports 0.
    for (std::int64_t i = 0; i < count; ++i) {
        if (s.interrupted())
            return stoppedAfter(i);
        e.frame();
    }
    return Outcome::done();
}

// Turns the app's convention, where a value is the error text and an empty optional means success,
// into an Outcome.
Outcome loaded(const std::optional<std::string>& error) {
    return error ? Outcome::failed(*error) : Outcome::done();
}

// ---- set-up ----------------------------------------------------------------------------

Outcome seed(Session& s, const Seed& c) {
    s.app().setSeed(c.value);
    return Outcome::done();
}

Outcome clockSet(Session& s, const ClockSet& c) {
    // ClockSet carries the text and not the parsed time, so it is parsed again here even though
    // parseClock has already accepted it. The failure covers an action that was built without
    // going through parseClock.
    const std::optional<engine::WallClock> clock = engine::WallClock::parseIso(c.iso);
    if (!clock)
        return Outcome::failed("not a date-time: " + c.iso);
    // The time and the zone offset are set together, so the offset written in the script, such as
    // +02:00, takes effect along with the moment it belongs to.
    s.app().clock().set(clock->utcMicros(), clock->tzOffsetMinutes());
    return Outcome::done();
}

Outcome clockShift(Session& s, const ClockShift& c) {
    s.app().clock().shift(c.seconds);
    return Outcome::done();
}

Outcome prefSet(Session& s, const PrefSet& c) {
    engine::Prefs& prefs = s.app().prefs();
    // The type and the alternative held in `value` have to agree, or std::get throws; parsePref
    // makes them as pairs. The narrowing casts rely on earlier checks: bindPrefSet keeps an int
    // within 32 bits and parsePref turns away numbers too large for a float.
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
    // Each write is committed by itself, without waiting for the run to end.
    prefs.commit();
    return Outcome::done();
}

Outcome prefDelete(Session& s, const PrefDelete& c) {
    s.app().prefs().deleteKey(c.key);
    s.app().prefs().commit();
    return Outcome::done();
}

Outcome platform(Session& s, const Platform& c) {
    // applyPlatform takes no argument, so the setting has to be written before the call for the
    // new platform to count.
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
    // The interval is read when the command runs, so an earlier `fps` changes the number of
    // frames. At 1/60 of a second per frame, 2.5s is 150 frames; at 1/30 it is 75.
    return frames(s, framesFor(c.seconds, s.app().engine().frameInterval()));
}

Outcome waitUntil(Session& s, const WaitUntil& c) {
    // The limit is turned into frames once, before the loop, so the wait is measured by frames run
    // and not by how long they take on the machine.
    const std::int64_t limit = framesFor(c.limitSeconds, s.app().engine().frameInterval());
    std::int64_t ran = 0;
    while (true) {
        if (s.interrupted())
            return stoppedAfter(ran);
        // A frame runs before the first check, so even a condition that already holds costs one
        // frame. With a limit of 0 no frame runs and the present state is checked once.
        if (ran < limit) {
            s.app().engine().frame();
            ++ran;
        }
        const Check check = checkOnce(s, c.query, c.op, c.operand);
        if (check.holds)
            return Outcome::done();
        // The state after the last allowed frame is still checked before giving up. With a limit
        // of 2 the order is frame, check, frame, check, and then the failure "after 2 frame(s)".
        if (!check.final && ran < limit)
            continue;
        const std::string expected = expectation(c.query, c.op, c.operand) + check.note +
                                     " within " + limitText(c.limitSeconds);
        const std::string after = " after " + std::to_string(ran) + " frame(s)";
        // When the last attempt produced no value there is nothing to put after "found", so the
        // reason takes its place: "expected A == 1 within 2s, after 120 frame(s): ...".
        if (!check.error.empty())
            return Outcome::failed("expected " + expected + "," + after + ": " + check.error);
        return Outcome::mismatch(expected, check.found + after);
    }
}

// ---- acting ------------------------------------------------------------------------------

Outcome call(Session& s, const Call& c) {
    // Evaluating a query that ends in a call is what runs the operation, and parseCall accepts no
    // other kind. The returned value is dropped; only a failure to evaluate matters.
    Result<Found> r = s.queries().evaluate(c.query);
    return r ? Outcome::done() : Outcome::failed(r.error());
}

Outcome set(Session& s, const Set& c) {
    // A write that fails returns before the physics is told, since the note below is needed only
    // after a field may have changed.
    const std::optional<std::string> error = s.queries().assign(c.query, c.value);
    if (error)
        return Outcome::failed(*error);
    // A collider's centre, size or trigger flag may have been written: the physics keeps the
    // scenery's shapes between steps, so it looks at them again.
    if (auto* physics = engine::physics::PhysicsWorld::of(s.app().engine().world()))
        physics->fieldsWritten();
    return Outcome::done();
}

// A placement, not a push: the bodies that move with the object are left at rest there, so
// nothing carries on at the speed it had where it was (the physics keeps no pose of its own
// to snap back to). Its trigger contacts are found at the next physics step.
void place(engine::GameObject& object, engine::Vec3 to) {
    // Sets the position alone; the object's rotation and scale are not written here.
    object.transform().setPosition(to);
    for (engine::Rigidbody* body : object.getComponentsInChildren<engine::Rigidbody>(true))
        body->velocity = engine::Vec3(0.f);
}

Outcome move(Session& s, const Move& c) {
    // Both targets are looked up before anything is placed, so a failed lookup of either one
    // leaves the scene as it was.
    Result<engine::GameObject*> target = s.queries().object(c.target);
    if (!target)
        return Outcome::failed(target.error());
    engine::Vec3 to(static_cast<float>(c.position[0]), static_cast<float>(c.position[1]),
                    static_cast<float>(c.position[2]));
    // With `near` the numbers in c.position are not used. The half unit is added along the x axis
    // in world terms, whatever way the other object faces: a target at (4, 0, 2) puts the object
    // at (4.5, 0, 2).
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
    // Looks at the state as it is now and runs no frame. A script that needs time to pass first
    // has to use `wait`, `frames` or `wait-until`.
    const Check check = checkOnce(s, c.query, c.op, c.operand);
    if (check.holds)
        return Outcome::done();
    // An evaluation error is shown as it is, because there is no found value to set against the
    // expected one.
    if (!check.error.empty())
        return Outcome::failed(check.error);
    return Outcome::mismatch(expectation(c.query, c.op, c.operand) + check.note, check.found);
}

Outcome expectScene(Session& s, const ExpectScene& c) {
    // Only the active scene counts, even when several are loaded. The scene's name is added to the
    // mismatch because a build index alone says little to the reader.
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
    // Serves both `expect active` and `expect inactive`; c.active holds the state that was asked
    // for. The comparison is with the state in the hierarchy, so an object whose own flag is on
    // can still count as inactive.
    const bool active = (*o)->activeInHierarchy();
    if (active == c.active)
        return Outcome::done();
    const auto word = [](bool b) { return std::string(b ? "active" : "inactive"); };
    std::string found = word(active);
    // Without this addition the message would seem to contradict the object's own flag. It tells
    // the reader that the cause is a parent.
    if (!active && (*o)->activeSelf())
        found += " (itself active, under an inactive parent)";
    return Outcome::mismatch(describe(c.target) + " " + word(c.active), found);
}

Outcome expectText(Session& s, const ExpectText& c) {
    // Works on a copy with a member named "text" added at the end, so the target
    // /Canvas/Title:Text is read as /Canvas/Title:Text.text. The mismatch below uses c.target and
    // so shows the query as the script wrote it. The bind of `expect text` builds the same query;
    // the two have to be changed together.
    Query q = c.target;
    q.segments.push_back(Segment{Segment::Kind::Member, "text", 0, {}});
    Result<Found> text = s.queries().evaluate(q);
    if (!text)
        return Outcome::failed(text.error());
    // `got` is null when the member does not hold a string. That counts as a mismatch, and show()
    // prints whatever was there. The comparison is exact, including case and spaces.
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
    // The count helps to tell a log that stayed empty since the last `clear` from one that has
    // lines, none of which contain the text.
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
    // Only the query's own wording is shortened, to 120; the value is written as describeValue
    // gave it.
    s.out() << excerpt(describe(c.query), 120) << " = " << *text << "\n";
    return Outcome::done();
}

Outcome screen(Session& s, const Screen&) {
    s.out() << s.commands().screen(s);
    return Outcome::done();
}

// ---- parsing ------------------------------------------------------------------------------

std::optional<Action> parseClock(ArgReader& r) {
    const char* const what = "a date-time like 2026-12-23T09:00:00+02:00 or a shift like +25h";
    if (r.atEnd() || r.peek().quoted)
        return r.expected(what);
    // A copy, because the word is still needed for ClockSet after take() has moved past it.
    const std::string word = r.peek().raw;
    // The shift is tried first, then the date-time. Each branch takes the word only once it has
    // parsed, so the final error is raised with the offending word still in place.
    if (const std::optional<double> shift = parseClockShift(word)) {
        r.take();
        return r.done(ClockShift{*shift});
    }
    if (engine::WallClock::parseIso(word)) {
        r.take();
        return r.done(ClockSet{word});
    }
    return r.expected(what);
}

// A number, in any notation, that a stored float cannot hold.
bool beyondFloat(const std::string& word) {
    double x = 0;
    const char* end = word.data() + word.size();
    // std::from_chars does not accept a leading plus sign, so one is skipped here; a minus sign it
    // reads by itself.
    const char* start = word.data() + (!word.empty() && word.front() == '+' ? 1 : 0);
    const auto [at, ec] = std::from_chars(start, end, x);
    // A word that is not a number through to its end is not judged here. It returns false, and
    // r.number() in parsePref then reports it in the usual way.
    if (at != end || start == end)
        return false;
    // Two sizes of overflow are covered. 1e39 fits a double but exceeds the largest float, about
    // 3.4e38, so the comparison finds it. 1e400 does not fit a double either: from_chars reports
    // that and leaves x at 0, so only the error code shows it.
    return ec == std::errc::result_out_of_range ||
           std::fabs(x) > static_cast<double>(std::numeric_limits<float>::max());
}

std::optional<Action> parsePref(ArgReader& r, PrefType type) {
    // The key comes first in all three forms; what follows depends on the type the descriptor
    // passed in.
    std::optional<std::string> key = r.text("a key");
    if (!key)
        return std::nullopt;
    switch (type) {
    case PrefType::Int:
        // A quoted word is a text even when it holds digits, so `pref int Coins "500"` is turned
        // away. atEnd() is tested before peek(), as there has to be a word to look at.
        if (!r.atEnd() && !r.peek().quoted)
            if (const std::optional<std::int64_t> n = parseInteger(r.peek().raw)) {
                r.take();
                return r.done(PrefSet{PrefType::Int, std::move(*key), *n});
            }
        return r.expected("a whole number");
    case PrefType::Float: {
        // Done ahead of r.number() so that a number too large for the store gets a message with
        // the range in it and the key it was meant for.
        if (!r.atEnd() && !r.peek().quoted && beyondFloat(r.peek().raw))
            return r.fail(r.name() + " " + excerpt(*key) + ": " + excerpt(r.peek().raw) +
                          " is out of the range of a stored float (about -3.4e38 to 3.4e38)");
        const std::optional<double> x = r.number("a number");
        return x ? r.done(PrefSet{PrefType::Float, std::move(*key), *x}) : std::nullopt;
    }
    case PrefType::String: {
        std::optional<std::string> text = r.text("a text");
        return text ? r.done(PrefSet{PrefType::String, std::move(*key), std::move(*text)})
                    : std::nullopt;
    }
    }
    return std::nullopt;
}

void bindPrefSet(const PrefSet& c, BindContext& b) {
    // Among the three types only Int needs this. The parser reads a 64-bit number and prefSet
    // casts it to int, so a value like 3000000000 parses but has to be stopped here, before the
    // cast would change it. The largest value accepted is 2147483647.
    if (c.type != PrefType::Int)
        return;
    const std::int64_t n = std::get<std::int64_t>(c.value);
    if (n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max())
        b.error("pref int " + c.key + ": " + std::to_string(n) + " is outside the 32-bit range");
}

std::optional<Action> parseFps(ArgReader& r) {
    const char* const what = "a whole number above 0";
    // Zero needs a test of its own because smallWhole accepts it, as it must for `load 0`. A word
    // that is not a whole number gives an empty optional, which does not equal 0, and goes on to
    // smallWhole for its error.
    if (!r.atEnd() && !r.peek().quoted && parseWhole(r.peek().raw) == std::uint64_t{0})
        return r.expected(what);
    const std::optional<int> n = r.smallWhole(what);
    return n ? r.done(Fps{*n}) : std::nullopt;
}

std::optional<Action> parseWaitUntil(ArgReader& r) {
    std::optional<ArgReader::Check> c = r.check("QUERY OP VALUE within DURATION");
    if (!c)
        return std::nullopt;
    // The time limit is required: waitUntil loops until its check holds, becomes final or the
    // limit is reached, so without one a check that stays false would not end.
    if (!r.accept("within"))
        return r.expected("\"within\" and a time limit like 10s after the value");
    const std::optional<double> limit = r.duration("a time limit like 10s after \"within\"");
    return limit ? r.done(WaitUntil{std::move(c->query), c->op, std::move(c->operand), *limit})
                 : std::nullopt;
}

// The next word as a target of a given shape: a bad query is reported as one, a query of
// another shape as what the command expects.
template <class Fits> std::optional<Query> shapedTarget(ArgReader& r, const char* what, Fits fits) {
    if (r.atEnd())
        return r.expected<Query>(what);
    std::string detail;
    // This reading is only a test of the shape; it looks at the word without taking it. If the
    // word is no query at all, `detail` is dropped and r.target() below reads the word again and
    // reports the problem itself.
    const std::optional<Query> q = readQuery(r.peek().raw, detail);
    if (q && !fits(*q))
        return r.expected<Query>(what);
    return r.target(what);
}

std::optional<Action> parseCall(ArgReader& r) {
    std::optional<Query> q =
        shapedTarget(r, "TARGET.Op(args)", [](const Query& q) { return q.endsWithCall(); });
    return q ? r.done(Call{std::move(*q)}) : std::nullopt;
}

std::optional<Action> parseSet(ArgReader& r) {
    // A place to write needs a member after its root, cannot be the result of a call, and cannot
    // be a stored preference, which has the `pref` commands for writing.
    std::optional<Query> q = shapedTarget(r, "TARGET.member and a value", [](const Query& q) {
        return !q.segments.empty() && !q.endsWithCall() && q.root != Query::Root::Pref;
    });
    if (!q)
        return std::nullopt;
    if (r.atEnd())
        return r.expected("a value after " + describe(*q));
    std::optional<Operand> value = r.operand();
    return value ? r.done(Set{std::move(*q), std::move(*value)}) : std::nullopt;
}

std::optional<Action> parseMove(ArgReader& r) {
    std::optional<Query> q = r.target("a target");
    if (!q)
        return std::nullopt;
    // The position starts out zeroed and stays so in the `near` form, where move() does not read
    // it.
    Move m{std::move(*q), {}, std::nullopt};
    if (r.accept("near")) {
        std::optional<Query> other = r.target("a target after \"near\"");
        if (!other)
            return std::nullopt;
        m.near = std::move(*other);
        return r.done(std::move(m));
    }
    // The first message offers both forms, because at that point `near TARGET` was still possible.
    // Once X has been read, only the missing numbers are asked for.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<double> c =
            r.number(i == 0 ? "X Y Z numbers or near TARGET" : "three numbers X Y Z");
        if (!c)
            return std::nullopt;
        m.position[i] = *c;
    }
    return r.done(std::move(m));
}

std::optional<Action> parseExpect(ArgReader& r) {
    if (r.atEnd())
        return r.fail(r.name() + ": missing check, like QUERY == VALUE, scene N or event \"NAME\"");
    std::optional<ArgReader::Check> c = r.check("a query");
    return c ? r.done(Expect{std::move(c->query), c->op, std::move(c->operand)}) : std::nullopt;
}

// Builds the parser for a command that takes one target. `active` is captured by value because the
// returned function outlives this call, and it is used only for ExpectActive; `if constexpr` keeps
// that branch from being compiled for a struct without such a field.
template <class A> ParseFn parseTarget(bool active = true) {
    return [active](ArgReader& r) -> std::optional<Action> {
        std::optional<Query> q = r.target("a target");
        if (!q)
            return std::nullopt;
        if constexpr (std::is_same_v<A, ExpectActive>)
            return r.done(ExpectActive{std::move(*q), active});
        else
            return r.done(A{std::move(*q)});
    };
}

std::optional<Action> parseExpectText(ArgReader& r) {
    std::optional<Query> q = r.target("a target and a text");
    if (!q)
        return std::nullopt;
    std::optional<std::string> text = r.text("a text after the target");
    return text ? r.done(ExpectText{std::move(*q), std::move(*text)}) : std::nullopt;
}

// `expect missing PATH`: the command's own struct, defined with its descriptor.
struct ExpectMissing {
    // Begins with a slash; parseExpectMissing turns away an empty path or any other start.
    std::string path;
};

std::optional<Action> parseExpectMissing(ArgReader& r) {
    std::optional<std::string> path = r.text("an object path like /Canvas/Pause");
    if (!path)
        return std::nullopt;
    // The empty case is tested first because front() needs at least one character.
    if (path->empty() || path->front() != '/')
        return r.fail(r.name() + " expects an object path starting with /, got " +
                      quoteText(*path));
    return r.done(ExpectMissing{std::move(*path)});
}

Outcome expectMissing(Session& s, const ExpectMissing& c) {
    const engine::PathLookup lookup = engine::resolvePath(s.app().engine().world(), c.path);
    const engine::GameObject* found = lookup.object;
    // Only the plain "names no object" answer is a pass, and it is recognised by its exact text.
    // Any other lookup error fails below, so a path that could not be resolved for another reason
    // is not mistaken for a missing object.
    if (!found && lookup.error == "names no object")
        return Outcome::done();
    if (!found)
        return Outcome::failed(quoteText(c.path) + " " + lookup.error);
    // An inactive object still exists, so it fails this check too. The message says which of the
    // two was found, since an object that was hidden and not destroyed is an easy thing to mix up.
    return Outcome::mismatch("no object at " + quoteText(c.path),
                             std::string(found->activeInHierarchy() ? "an active" : "an inactive") +
                                 " object there");
}

// Shared by `boot`, which passes 0, and `load`, which passes the number from the script.
Outcome loadScene(Session& s, int index) {
    return loaded(s.app().loadScene(index));
}

} // namespace

// Fills the table in the order `help` shows within each section. Members left out at the end of an
// entry keep their defaults; an entry with `details` has to spell out the empty `needs` and the
// false for consoleOnly to reach it. An empty bind means that nothing is checked before the
// command runs.
void registerCoreCommands(CommandTable& t) {
    // Set-up
    t.add({"seed",
           Section::SetUp,
           "seed N",
           "seeds every random draw of the run",
           "seed 42",
           [](ArgReader& r) -> std::optional<Action> {
               // The whole 64-bit range is allowed, so a seed of 18446744073709551615 is still
               // accepted.
               const std::optional<std::uint64_t> n =
                   r.whole("a whole number", std::numeric_limits<std::uint64_t>::max());
               return n ? r.done(Seed{*n}) : std::nullopt;
           },
           {},
           runAs<Seed>(seed)});
    t.add({"clock",
           Section::SetUp,
           "clock 2026-12-23T09:00:00+02:00 | clock +25h | clock -30m",
           "sets or moves the wall clock",
           "clock +25h",
           parseClock,
           {},
           [](Session& s, const Action& a) {
               // parseClock makes one of two structs, so the single-type adapter runAs does not
               // fit here. get() gives null for the struct that is not held, and as there are only
               // these two, the action must be a ClockShift when the first test fails.
               if (const auto* set = a.get<ClockSet>())
                   return clockSet(s, *set);
               return clockShift(s, *a.get<ClockShift>());
           },
           {},
           false,
           "  Moving the clock leaves game and real time alone; the wall clock and the store "
           "outlast restart."});
    t.add({"pref int",
           Section::SetUp,
           "pref int KEY N",
           "writes a stored whole number",
           "pref int Coins 500",
           [](ArgReader& r) { return parsePref(r, PrefType::Int); },
           bindAs<PrefSet>(bindPrefSet),
           runAs<PrefSet>(prefSet),
           {},
           false,
           "  In a check, `pref KEY` reads a stored value, or absent: expect pref Coins == "
           "absent"});
    t.add({"pref float",
           Section::SetUp,
           "pref float KEY X",
           "writes a stored number",
           "pref float Volume 0.5",
           [](ArgReader& r) { return parsePref(r, PrefType::Float); },
           {},
           runAs<PrefSet>(prefSet)});
    t.add({"pref string",
           Section::SetUp,
           "pref string KEY \"S\"",
           "writes a stored text",
           "pref string Name \"Be the dirty cop.\"",
           [](ArgReader& r) { return parsePref(r, PrefType::String); },
           {},
           runAs<PrefSet>(prefSet)});
    t.add({"pref delete",
           Section::SetUp,
           "pref delete KEY",
           "removes a stored key",
           "pref delete Coins",
           [](ArgReader& r) -> std::optional<Action> {
               std::optional<std::string> key = r.text("a key");
               return key ? r.done(PrefDelete{std::move(*key)}) : std::nullopt;
           },
           {},
           runAs<PrefDelete>(prefDelete)});
    t.add({"platform",
           Section::SetUp,
           "platform android|desktop",
           "what the running platform counts as (back key handling)",
           "platform desktop",
           [](ArgReader& r) -> std::optional<Action> {
               // The index follows the order of the words, so 0 stands for android.
               const std::optional<std::size_t> kind = r.choose({"android", "desktop"});
               return kind ? r.done(Platform{*kind == 0 ? PlatformKind::Android
                                                        : PlatformKind::Desktop})
                           : std::nullopt;
           },
           {},
           runAs<Platform>(platform)});
    t.add({"fps",
           Section::SetUp,
           "fps N",
           "frame rate of the headless host, default 60",
           "fps 30",
           parseFps,
           {},
           runAs<Fps>(fps)});

    // Running
    t.add({"boot",
           Section::Running,
           "boot",
           "starts the app: loads scene 0 as at launch",
           "boot",
           parseNoArguments<Boot>,
           {},
           [](Session& s, const Action&) { return loadScene(s, 0); }});
    t.add({"restart",
           Section::Running,
           "restart",
           "ends this run as a quit would and starts a new one on the same store",
           "restart",
           parseNoArguments<Restart>,
           {},
           [](Session& s, const Action&) {
               s.app().restart();
               return Outcome::done();
           },
           {},
           false,
           "  Every object, scene and process-wide value starts afresh; then boot or load."});
    t.add({"load",
           Section::Running,
           "load N",
           "loads scene N as a scene load would",
           "load 1",
           [](ArgReader& r) -> std::optional<Action> {
               const std::optional<int> n = r.smallWhole("a scene number");
               return n ? r.done(Load{*n}) : std::nullopt;
           },
           {},
           runAs<Load>([](Session& s, const Load& c) { return loadScene(s, c.index); })});
    t.add({"load-file", Section::Running, "load-file PATH",
           "loads a scene file as the only scene (test fixtures)",
           "load-file content/scenes/0_loading.json",
           [](ArgReader& r) -> std::optional<Action> {
               std::optional<std::string> path = r.text("a scene file path");
               return path ? r.done(LoadFile{std::move(*path)}) : std::nullopt;
           },
           bindAs<LoadFile>([](const LoadFile& c, BindContext& b) {
               // The check looks at the disk and not at the registry, so a mistyped path is
               // reported before the script starts. The error_code overload reports failures
               // through `ec` and does not throw; a path that cannot be examined is treated as no
               // such file. The file has to exist already at bind time.
               std::error_code ec;
               if (!std::filesystem::is_regular_file(c.path, ec))
                   b.error("load-file: no such file " + quoteText(c.path));
           }),
           runAs<LoadFile>(
               [](Session& s, const LoadFile& c) { return loaded(s.app().loadFile(c.path)); })});
    t.add({"frames",
           Section::Running,
           "frames N",
           "runs N frames",
           "frames 60",
           [](ArgReader& r) -> std::optional<Action> {
               // The upper bound is the largest signed 64-bit number, which is what makes the cast
               // on the next line exact.
               const std::optional<std::uint64_t> n =
                   r.whole("a whole number", std::numeric_limits<std::int64_t>::max());
               return n ? r.done(Frames{static_cast<std::int64_t>(*n)}) : std::nullopt;
           },
           {},
           runAs<Frames>([](Session& s, const Frames& c) { return frames(s, c.count); })});
    t.add({"wait",
           Section::Running,
           "wait 2.5s | wait 300ms",
           "runs frames until that much real time has passed",
           "wait 2.5s",
           [](ArgReader& r) -> std::optional<Action> {
               const std::optional<double> d = r.duration("a duration like 2.5s or 300ms");
               return d ? r.done(Wait{*d}) : std::nullopt;
           },
           {},
           runAs<Wait>(wait)});
    t.add({"wait-until", Section::Running, "wait-until QUERY OP VALUE within 10s",
           "runs frames until the check holds; fails at the limit",
           "wait-until GameManager.CurrentLevel == 1 within 2s", parseWaitUntil,
           bindAs<WaitUntil>(
               [](const WaitUntil& c, BindContext& b) { b.comparison(c.query, c.operand); }),
           runAs<WaitUntil>(waitUntil)});

    // Acting
    t.add({"call", Section::Acting, "call TARGET.Op(args)",
           "runs a registered operation, as a scene binding would",
           "call GameData.UnlockLevel(0, 3)", parseCall,
           bindAs<Call>([](const Call& c, BindContext& b) { b.query(c.query); }),
           runAs<Call>(call)});
    t.add({"set",
           Section::Acting,
           "set TARGET.member VALUE",
           "writes a field or property (a slider's value fires its bindings)",
           "set GameManager.CurrentLevel 4",
           parseSet,
           bindAs<Set>([](const Set& c, BindContext& b) { b.assignment(c.query, c.value); }),
           runAs<Set>(set),
           {},
           false,
           "  set LevelManager.Levels.0.LevelTime 20"});
    t.add({"move", Section::Acting, "move TARGET X Y Z | move TARGET near TARGET2",
           "places an object (near: within one unit)", "move /Player 1 0 2", parseMove,
           bindAs<Move>([](const Move& c, BindContext& b) {
               // Both objects are checked under the name "move", so a bad `near` target is
               // reported as early as a bad first one.
               b.target(c.target, "move");
               if (c.near)
                   b.target(*c.near, "move");
           }),
           runAs<Move>(move)});

    // Checking
    t.add(
        {"expect",
         Section::Checking,
         "expect QUERY OP VALUE",
         "OP is ==, !=, <, <=, >, >=, ~= (within 1e-4, also per vector component) or contains",
         "expect GameData.Coins >= 0",
         parseExpect,
         bindAs<Expect>([](const Expect& c, BindContext& b) { b.comparison(c.query, c.operand); }),
         runAs<Expect>(expect),
         {},
         false,
         "  The ordering operators compare a text that holds a number as that number.\n"
         "  Queries: Type.member.0.member, Type.Op(args), /Root/Child, /Root/Leaf:Type, pref "
         "KEY."});
    t.add({"expect scene",
           Section::Checking,
           "expect scene N",
           "the active scene's build index",
           "expect scene 0",
           [](ArgReader& r) -> std::optional<Action> {
               const std::optional<int> n = r.smallWhole("a scene number");
               return n ? r.done(ExpectScene{*n}) : std::nullopt;
           },
           {},
           runAs<ExpectScene>(expectScene)});
    // One bind serves both descriptors below. The flag that parseTarget stored in the action
    // decides which command name appears in the error.
    const BindFn bindActive = bindAs<ExpectActive>([](const ExpectActive& c, BindContext& b) {
        b.target(c.target, c.active ? "expect active" : "expect inactive");
    });
    t.add({"expect active", Section::Checking, "expect active TARGET", "active in the hierarchy",
           "expect active LevelManager", parseTarget<ExpectActive>(true), bindActive,
           runAs<ExpectActive>(expectActive)});
    t.add({"expect inactive", Section::Checking, "expect inactive TARGET",
           "inactive in the hierarchy", "expect inactive /Canvas/Pause",
           parseTarget<ExpectActive>(false), bindActive, runAs<ExpectActive>(expectActive)});
    t.add({"expect text", Section::Checking, "expect text TARGET \"TEXT\"",
           "a text's content, exactly", "expect text /Canvas/Title:Text \"Pursuit\"",
           parseExpectText, bindAs<ExpectText>([](const ExpectText& c, BindContext& b) {
               // Asks for the same "text" member that expectText reads later, so a target whose
               // type has no such member is reported before anything runs, as far as its type is
               // known by then.
               Query q = c.target;
               q.segments.push_back(Segment{Segment::Kind::Member, "text", 0, {}});
               b.query(q);
           }),
           runAs<ExpectText>(expectText)});
    t.add({"expect log",
           Section::Checking,
           "expect log \"TEXT\"",
           "a log line containing TEXT since the last clear",
           "expect log \"Start\"",
           parseOneText<ExpectLog>,
           {},
           runAs<ExpectLog>(expectLog)});
    // The bind is empty because a path can be looked up only in loaded scenes, and at bind time
    // the script has not loaded them yet.
    t.add({"expect missing",
           Section::Checking,
           "expect missing PATH",
           "no object at that path in the loaded scenes",
           "expect missing /Canvas/Nothing",
           parseExpectMissing,
           {},
           runAs<ExpectMissing>(expectMissing)});
    t.add({"clear",
           Section::Checking,
           "clear",
           "forgets recorded events, ads, sounds, log lines and device calls",
           "clear",
           parseNoArguments<Clear>,
           {},
           runAs<Clear>(clear)});
    t.add({"print", Section::Checking, "print QUERY",
           "prints a value (an object or component: its members and values)", "print GameManager",
           [](ArgReader& r) -> std::optional<Action> {
               // Takes a query of any shape, unlike `call` and `set`. One that ends in an
               // operation is therefore accepted here as well.
               std::optional<Query> q = r.query("a query");
               return q ? r.done(Print{std::move(*q)}) : std::nullopt;
           },
           bindAs<Print>([](const Print& c, BindContext& b) { b.query(c.query); }),
           runAs<Print>(print)});
    t.add({"screen",
           Section::Checking,
           "screen",
           "shows the visible interface as text",
           "screen",
           parseNoArguments<Screen>,
           {},
           runAs<Screen>(screen)});
}

} // namespace app::scenario
