/*
 * Collects the lifecycle hooks of probe components in one ordered list and builds the engine that
 * the tests run on. A probe's note() finds the recorder through Engine::current(), so it needs a
 * running engine to record anything. The fixture fills the registry before it constructs the
 * engine, and its destructor ends the engine while the registry, prefs, clock and log are still
 * alive.
 */
#include "engine/meta/TypeBuilder.h"
#include "tests/engine/support/EngineFixture.h"

#include <algorithm>

namespace engine::test {

Entries Recorder::take() {
    Entries out;
    // Swapping with an empty list moves the entries out without copying a string and leaves the
    // recorder empty, so a second take() straight after returns nothing.
    out.swap(entries_);
    return out;
}

Entries Recorder::without(std::initializer_list<std::string_view> hooks) const {
    Entries out;
    for (const Entry& e : entries_)
        if (std::find(hooks.begin(), hooks.end(), e.second) == hooks.end())
            out.push_back(e);
    return out;
}

Entries Recorder::only(std::initializer_list<std::string_view> hooks) const {
    Entries out;
    for (const Entry& e : entries_)
        if (std::find(hooks.begin(), hooks.end(), e.second) != hooks.end())
            out.push_back(e);
    return out;
}

int Recorder::count(std::string_view what, std::string_view who) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        // An empty `who` means any owner, so objects with an empty name cannot be counted on their
        // own.
        return e.second == what && (who.empty() || e.first == who);
    }));
}

Recorder& recorder() {
    return Engine::current().singletons().get<Recorder>();
}

void Probe::describe(meta::TypeBuilder<Probe>& t) {
    t.op("Ping", &Probe::ping).op("Wait", &Probe::waitAFrame);
}

void Probe::note(const char* hook) const {
    recorder().push(gameObject().name(), hook);
}

Routine Probe::waitAFrame() {
    co_await nextFrame();
    note("waited");
}

void QuietProbe::describe(meta::TypeBuilder<QuietProbe>& t) {
    t.op("Ping", &QuietProbe::ping);
}

void QuietProbe::note(const char* hook) const {
    recorder().push(gameObject().name(), hook);
}

void registerProbes(meta::Registry& registry) {
    registry.add<Probe>("Probe");
    registry.add<QuietProbe>("QuietProbe");
}

EngineFixture::EngineFixture()
    : prefs(Prefs::inMemory()),
      clock(WallClock::fixed(1'700'000'000LL * WallClock::microsPerSecond, 60)) {
    meta::registerEngineTypes(registry);
    registerProbes(registry);
    engine = std::make_unique<Engine>(registry, Device{prefs, clock, log}, 7);
    engine->setFrameRate(60);
}

EngineFixture::~EngineFixture() {
    engine.reset();
}

bool EngineFixture::logged(std::string_view text) const {
    // A plain substring match: empty text matches as soon as the log has one line.
    return std::any_of(log.lines().begin(), log.lines().end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

} // namespace engine::test
