// What the main menu costs per frame at 1280x720: the simulation step of the menu scene (the
// meadow with birds crossing, the turning camera, the panels) and the whole frame drawn
// offscreen on whatever GL the machine has (llvmpipe without a GPU), and the build of the
// menu scene from its file, which a plain start waits for.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/setup.h"
#include "engine/scene/scene_files.h"
#include "engine/render/renderer.h"
#include "engine/window/window.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct Menu {
    ws::Window context;
    wsapp::Game game{std::make_unique<ws::Engine>(ws::EngineConfig{.headless = true, .seed = 1, .dataDir = {}})};
    ws::Engine& engine = *game.engine;
    std::unique_ptr<ws::RenderSystem> renderer;
    std::string error;

    bool Open(bool draw) {
        wsapp::RegisterAllTypes();
        if (draw && !context.OpenOffscreen(&error)) return false;
        if (!wsapp::AddModules(game, ws::ContentRoot(WS_CONTENT_DIR), error)) return false;
        if (!engine.LoadSceneNow("MainMenu", &error)) return false;
        for (int i = 0; i < 60; ++i) engine.Step(kStep);  // the title has opened
        if (!draw) return true;
        renderer = std::make_unique<ws::RenderSystem>(engine);
        if (!renderer->Init(&error)) return false;
        renderer->SetOutput(1280, 720, true);
        return true;
    }
};

void BM_MenuStep(benchmark::State& state) {
    static Menu& menu = *new Menu;  // lives to the end: the engine outlives no static
    static bool ok = menu.Open(false);
    if (!ok) return state.SkipWithError(menu.error.c_str());
    for (auto _ : state) menu.engine.Step(kStep);
}
BENCHMARK(BM_MenuStep)->Unit(benchmark::kMicrosecond);

void BM_MenuFrame1280x720(benchmark::State& state) {
    static Menu& menu = *new Menu;
    static bool ok = menu.Open(true);
    if (!ok) return state.SkipWithError(menu.error.c_str());
    menu.engine.qualityLevel = static_cast<int>(state.range(0));
    menu.renderer->Render();
    menu.renderer->Finish();
    for (auto _ : state) {
        menu.engine.Step(kStep);
        menu.renderer->Render();
        menu.renderer->Finish();
    }
    state.counters["draw_calls"] = menu.renderer->stats().drawCalls;
}
BENCHMARK(BM_MenuFrame1280x720)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MenuSceneBuild(benchmark::State& state) {
    static Menu& menu = *new Menu;
    static bool ok = menu.Open(false);
    if (!ok) return state.SkipWithError(menu.error.c_str());
    for (auto _ : state) {
        if (!menu.engine.LoadSceneNow("MainMenu", &menu.error)) return state.SkipWithError(menu.error.c_str());
    }
}
BENCHMARK(BM_MenuSceneBuild)->Unit(benchmark::kMillisecond);

}  // namespace
