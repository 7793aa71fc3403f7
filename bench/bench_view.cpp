// The 3D view on the busiest level (zombie mode, twenty-four zombies): building a frame's draw
// calls (the scene extraction, the draw plan and the packing of the instances the renderer
// uploads), target at most 0.25 ms on one core and at most 50 draw calls; and the window's
// whole frame at 1280 x 720 on the GL ES driver there is (Mesa's llvmpipe under Xvfb): the
// game frame, the 3D passes, the interface over them, finished. The second needs a display
// and says so when it has none.
#include "app/GameApp.h"
#include "bench/PlayInto.h"
#include "engine/loop/Engine.h"
#include "engine/render/Screen.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "kits/shooter/PlayerCharacter.h"

#include <benchmark/benchmark.h>

#ifdef PURSUIT_VIEW3D
#include "app/window/FontFinder.h"
#include "app/window/FrameView.h"
#include "app/window/GlBackend.h"
#include "view/DrawPlan.h"
#include "view/Renderer.h"
#include "view/SceneExtractor.h"

#include <SDL.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kWidth = 1280, kHeight = 720;

std::unique_ptr<app::GameApp> playZombieMode() {
    std::unique_ptr<app::GameApp> game = bench::playInto(3, 2);
    engine::render::Screen::setResolution(kWidth, kHeight);
    return game;
}

// The game frames run between the timed parts; only the view's work is counted.
void BM_ViewDrawCalls_ZombieMode(benchmark::State& state) {
    std::unique_ptr<app::GameApp> game = playZombieMode();
    view::SceneExtractor extractor;
    view::FrameScene scene;
    std::vector<view::DrawCall> calls;
    std::vector<view::Instance> packed;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        game->engine().frame();
        const Clock::time_point start = Clock::now();
        extractor.extract(game->engine().world(), 1.f / 60.f, scene);
        view::planFrame(scene, calls);
        packed.clear();
        for (const std::vector<view::Instance>& kind : scene.opaque)
            packed.insert(packed.end(), kind.begin(), kind.end());
        packed.insert(packed.end(), scene.marks.begin(), scene.marks.end());
        packed.insert(packed.end(), scene.beacons.begin(), scene.beacons.end());
        benchmark::DoNotOptimize(packed.data());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["draw_calls"] = static_cast<double>(calls.size());
    state.counters["instances"] = static_cast<double>(packed.size());
    state.counters["objects_visited"] = static_cast<double>(extractor.visitedObjects());
}

// A hidden 1280 x 720 window with an OpenGL ES 3.0 context, the renderer and the interface.
struct GlWindow {
    GlWindow() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window =
            SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!context) {
            error = SDL_GetError();
            return;
        }
        SDL_GL_SetSwapInterval(0);
        renderer = std::make_unique<view::Renderer>(
            reinterpret_cast<view::gl::ProcLoader>(&SDL_GL_GetProcAddress));
        if (!renderer->ok()) {
            error = renderer->error();
            return;
        }
        renderer->loadModelStyles(std::string(PURSUIT_CONTENT_DIR) + "/models.json");
        const auto font = app::window::findFont();
        if (!font) {
            error = "no font";
            return;
        }
        backend = std::make_unique<app::window::GlBackend>(renderer->overlay(), *font);
        backend->setSize(kWidth, kHeight);
    }
    ~GlWindow() {
        backend.reset();
        renderer.reset();
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<view::Renderer> renderer;
    std::unique_ptr<app::window::GlBackend> backend;
    std::string error;
};

void BM_WindowFrame3D_ZombieMode(benchmark::State& state) {
    std::unique_ptr<app::GameApp> game = playZombieMode();
    GlWindow gl;
    if (!gl.error.empty()) {
        state.SkipWithError(("no OpenGL ES 3.0 window (" + gl.error + ")").c_str());
        return;
    }
    view::SceneExtractor extractor;
    view::FrameScene scene;
    app::window::FrameView frame;
    frame.mapView = false;
    const app::window::WindowSize size{kWidth, kHeight};
    for (auto _ : state) {
        game->engine().frame();
        extractor.extract(game->engine().world(), 1.f / 60.f, scene);
        gl.renderer->render(scene, kWidth, kHeight);
        gl.renderer->feedback(scene, kWidth, kHeight);
        frame.build(game->engine().world(), size, {0, 0});
        gl.backend->draw(frame.list());
        SDL_GL_SwapWindow(gl.window);
    }
    state.counters["world_draw_calls"] = static_cast<double>(gl.renderer->worldDrawCalls());
    state.counters["interface_draw_calls"] =
        static_cast<double>(gl.renderer->overlay().drawCalls());
    state.SetLabel(gl.renderer->describe());
}

BENCHMARK(BM_ViewDrawCalls_ZombieMode)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(3000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WindowFrame3D_ZombieMode)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
#endif // PURSUIT_VIEW3D

BENCHMARK_MAIN();
