// One displayed frame of the busiest level (zombie mode, twenty-four zombies) as the window
// makes it, drawn to an off-screen surface with SDL's software renderer: the game frame, the
// draw list (world from above and every visible canvas), and the drawing of it at 1280 x 720.
// Target: game frame plus drawing under 2 ms on one core. Also reported apart: the list alone
// and the drawing alone, with the number of draw commands.
#include "app/GameApp.h"
#include "bench/PlayInto.h"
#include "engine/loop/Engine.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"

#include <benchmark/benchmark.h>

#ifdef PURSUIT_WINDOW
#include "app/window/FontFinder.h"
#include "app/window/FrameView.h"
#include "app/window/SdlBackend.h"

#include <SDL.h>

#include <memory>

namespace {

constexpr int kWidth = 1280, kHeight = 720;

std::unique_ptr<app::GameApp> playZombieMode() {
    return bench::playInto(3, 2);
}

// An off-screen 1280 x 720 surface with a software renderer and the backend on it.
struct OffScreen {
    OffScreen() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        const auto font = app::window::findFont();
        if (font)
            backend = std::make_unique<app::window::SdlBackend>(renderer, *font);
    }
    ~OffScreen() {
        backend.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // As the window draws: the list's first rectangle, the ground, covers the surface.
    void draw(const app::window::DrawList& list) { backend->draw(list); }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<app::window::SdlBackend> backend;
};

enum class Part { All, ListOnly, DrawOnly };

void run(benchmark::State& state, Part part) {
    std::unique_ptr<app::GameApp> game = playZombieMode();
    OffScreen screen;
    if (!screen.backend || !screen.backend->ok()) {
        state.SkipWithError("no font or renderer for the off-screen surface");
        return;
    }
    app::window::FrameView view;
    const app::window::WindowSize size{kWidth, kHeight};
    view.build(game->engine().world(), size, {0, 0});
    for (auto _ : state) {
        if (part == Part::All)
            game->engine().frame();
        if (part != Part::DrawOnly)
            view.build(game->engine().world(), size, {0, 0});
        if (part != Part::ListOnly)
            screen.draw(view.list());
        benchmark::DoNotOptimize(screen.surface->pixels);
    }
    state.counters["draw_commands"] = static_cast<double>(view.list().commands().size());
}

void BM_WindowFrame_ZombieMode(benchmark::State& state) {
    run(state, Part::All);
}
void BM_WindowDrawList_ZombieMode(benchmark::State& state) {
    run(state, Part::ListOnly);
}
void BM_WindowDrawing_ZombieMode(benchmark::State& state) {
    run(state, Part::DrawOnly);
}

BENCHMARK(BM_WindowFrame_ZombieMode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowDrawList_ZombieMode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowDrawing_ZombieMode)->Unit(benchmark::kMicrosecond);

} // namespace
#endif // PURSUIT_WINDOW

BENCHMARK_MAIN();
