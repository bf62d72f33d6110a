// Frame time of the renderer at 1280x720 on whatever GL the machine has (llvmpipe without a
// GPU), per quality level, with the draw calls and triangles of a frame:
//   LevelFrame1280x720   the art preview: the meadow with its scenery, five birds, the dog
//                        and the gun in hand
//   DressedLevel1280x720 a played level three seconds in (birds up, the dog out, the HUD),
//                        argument: the level (8 meadow, 11 wetland), the quality level
//   DressedLevelInPlay1280x720  the same in play: the game steps between the timed frames
//   MakeGroundTerrain    making the meadow's terrain mesh (its corners already known), every
//                        square fine (0) or as drawn, coarser far out (1)
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/setup.h"
#include "bench/frame_timing.h"
#include "bench/level_stage.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_files.h"
#include "engine/window/window.h"
#include "game/art/art.h"
#include "game/art/terrain.h"

namespace {

// Frames drawn before the timed ones, so that the still casters' shadows are kept as in a
// game's steady frames.
void Settle(ws::RenderSystem& renderer) {
    for (int i = 0; i <= ws::kShadowStillFrames; ++i) renderer.Render();
    renderer.Finish();
}

struct PreviewStage {
    std::unique_ptr<ws::Engine> engine;
    std::unique_ptr<ws::RenderSystem> renderer;
    std::string error;

    bool Open() {
        if (!wsbench::OpenContext(&error)) return false;
        engine = std::make_unique<ws::Engine>();
        wsapp::RegisterAllTypes();
        ws::art::RegisterArt();
        if (!ws::InstallSceneFiles(*engine, WS_CONTENT_DIR, &error)) return false;
        auto list = engine->sceneList();
        list.push_back("ArtPreview");
        engine->SetSceneList(list);
        if (!engine->LoadSceneNow("ArtPreview", &error)) return false;
        engine->Step(1.0f / 60.0f);
        renderer = std::make_unique<ws::RenderSystem>(*engine);
        if (!renderer->Init(&error)) return false;
        renderer->SetOutput(1280, 720, true);
        return true;
    }
};

void BM_LevelFrame1280x720(benchmark::State& state) {
    // Kept to the end of the process: the engine's object table outlives no static.
    static PreviewStage& stage = *new PreviewStage;
    static bool ok = stage.Open();
    if (!ok) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    stage.engine->qualityLevel = static_cast<int>(state.range(0));
    stage.engine->Step(1.0f / 60.0f);  // the scenery shows the grass of this level
    Settle(*stage.renderer);
    wsbench::TimeFrames(state, *stage.renderer);
}
BENCHMARK(BM_LevelFrame1280x720)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One played game for the level cases (one GL context and engine in the process), showing
// the case's level; null (the case skipped) when it cannot.
wsbench::LevelStage* DressedStage(benchmark::State& state) {
    static wsbench::LevelStage& stage = *new wsbench::LevelStage;
    static bool opened = stage.Open();
    if (opened && stage.Show(static_cast<int>(state.range(0)))) return &stage;
    state.SkipWithError(stage.error.c_str());
    return nullptr;
}

void BM_DressedLevel1280x720(benchmark::State& state) {
    wsbench::LevelStage* stage = DressedStage(state);
    if (!stage) return;
    stage->game.engine->qualityLevel = static_cast<int>(state.range(1));
    stage->game.engine->Step(1.0f / 60.0f);
    Settle(*stage->renderer);
    wsbench::TimeFrames(state, *stage->renderer);
}
BENCHMARK(BM_DressedLevel1280x720)
    ->ArgsProduct({{8, 11}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same level in play: the game steps between frames (birds fly, the dog runs), outside
// the timing; only the frames are timed, and "process_cpu_ms" counts only them.
// "still_shadows_drawn": the share of frames that drew the still casters' shadow map anew.
void BM_DressedLevelInPlay1280x720(benchmark::State& state) {
    wsbench::LevelStage* stage = DressedStage(state);
    if (!stage) return;
    ws::Engine& engine = *stage->game.engine;
    ws::RenderSystem& renderer = *stage->renderer;
    engine.qualityLevel = static_cast<int>(state.range(1));
    engine.Step(1.0f / 60.0f);
    Settle(renderer);
    double cpu = 0;
    int redrawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.Step(1.0f / 60.0f);
        state.ResumeTiming();
        const double cpu0 = wsbench::ProcessCpuMs();
        renderer.Render();
        renderer.Finish();
        cpu += wsbench::ProcessCpuMs() - cpu0;
        redrawn += renderer.stats().stillShadowsDrawn;
    }
    state.counters["process_cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["still_shadows_drawn"] = benchmark::Counter(redrawn, benchmark::Counter::kAvgIterations);
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
}
BENCHMARK(BM_DressedLevelInPlay1280x720)
    ->ArgsProduct({{8}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MakeGroundTerrain(benchmark::State& state) {
    const float fineRadius = state.range(0) ? ws::art::kTerrainFineRadius : ws::art::kTerrainAllFine;
    for (auto _ : state) benchmark::DoNotOptimize(ws::art::MakeGroundTerrain(ws::art::MeadowLook(), 128, fineRadius));
}
BENCHMARK(BM_MakeGroundTerrain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
