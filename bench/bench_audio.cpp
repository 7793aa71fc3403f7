// The sound's costs: rendering every clip of content/sounds at start-up (the window and the
// page wait for it once), and the game thread's share of a frame with 32 voices playing
// (the output following every source: volume, pitch, place, pause).
#include "app/GameApp.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/synth/SoundBank.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "view/audio/AudioOutput.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

const std::filesystem::path kSounds = std::filesystem::path(PURSUIT_CONTENT_DIR) / "sounds";

const engine::audio::synth::SoundBank& bank() {
    static const engine::audio::synth::SoundBank b = [] {
        std::vector<std::string> errors;
        return engine::audio::synth::SoundBank::load(kSounds, errors);
    }();
    return b;
}

// Every clip, as the output renders them when it opens.
void BM_SynthesiseEveryClip(benchmark::State& state) {
    double seconds = 0.0;
    for (auto _ : state) {
        seconds = 0.0;
        for (const auto& s : bank().sounds()) {
            const engine::audio::synth::Pcm pcm = engine::audio::synth::render(s.sound);
            seconds += pcm.seconds();
            benchmark::DoNotOptimize(pcm.samples.data());
        }
    }
    state.counters["clips"] = static_cast<double>(bank().sounds().size());
    state.counters["sound_seconds"] = seconds;
}
BENCHMARK(BM_SynthesiseEveryClip)->Unit(benchmark::kMillisecond);

void BM_SynthesiseClip(benchmark::State& state, const engine::audio::synth::SoundInfo* s) {
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::audio::synth::render(s->sound).samples.data());
}

// The output's update after a frame of the main menu with 32 voices: the music and 31
// looping sources of the world's kind, spread about the listener.
void BM_OutputUpdate32Voices(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    app::GameApp app(
        {}, engine::Prefs::inMemory(),
        engine::WallClock::fixed(1'700'000'000LL * engine::WallClock::microsPerSecond, 0));
    view::audio::AudioOutput output(kSounds);
    if (!output.ok() || app.loadScene(1)) {
        state.SkipWithError("no audio device or no main menu");
        return;
    }
    const char* clips[] = {"car_engine", "siren", "bike_engine", "helicopter_rotor", "countdown"};
    for (int i = 0; i < 31; ++i) {
        engine::GameObject& o = app.engine().world().createObject("Emitter");
        o.transform().setPosition(
            {static_cast<float>(i % 8) * 6.f - 20.f, 0.f, static_cast<float>(i / 8) * 6.f});
        auto* s = o.addComponent<engine::audio::AudioSource>();
        s->playOnAwake = false;
        s->clip = clips[i % 5];
        s->setLoop(true);
        s->play();
    }
    app.engine().frame();
    output.update(app.engine());
    if (output.voiceCount() != 32) {
        state.SkipWithError("not 32 voices");
        return;
    }
    for (auto _ : state)
        output.update(app.engine());
    state.counters["voices"] = static_cast<double>(output.voiceCount());
}
BENCHMARK(BM_OutputUpdate32Voices)->Unit(benchmark::kMicrosecond);

// The output's update in a busy level (zombie mode: walkers, enemies, vehicles watched for
// the world's own sounds), each engine frame played first and left out of the timing.
void BM_OutputUpdateInZombieMode(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    app::GameApp app(
        {}, engine::Prefs::inMemory(),
        engine::WallClock::fixed(1'700'000'000LL * engine::WallClock::microsPerSecond, 0));
    view::audio::AudioOutput output(kSounds);
    game::GameManager::currentChapter() = 3;
    game::GameManager::Instance().CurrentLevel = 2;
    if (!output.ok() || app.loadScene(6) || !game::LevelManager::Instance()) {
        state.SkipWithError("no audio device or no level");
        return;
    }
    game::LevelManager::Instance()->OK_DIALOG_PRESSED();
    for (int i = 0; i < 120; ++i) {
        app.engine().frame();
        output.update(app.engine());
    }
    for (auto _ : state) {
        state.PauseTiming();
        app.engine().frame();
        state.ResumeTiming();
        output.update(app.engine());
    }
    state.counters["voices"] = static_cast<double>(output.voiceCount());
}
BENCHMARK(BM_OutputUpdateInZombieMode)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace

int main(int argc, char** argv) {
    for (const auto& s : bank().sounds())
        benchmark::RegisterBenchmark(("BM_SynthesiseClip/" + s.name).c_str(), BM_SynthesiseClip, &s)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
