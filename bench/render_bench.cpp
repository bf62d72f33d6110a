// Frame time of a level-like scene (the meadow with its scenery, five birds, the dog and the
// gun in hand) drawn offscreen at 1280x720 on whatever GL the machine has (llvmpipe without
// a GPU), per quality level, with the draw calls and triangles of a frame.
#include <benchmark/benchmark.h>

#include "bench/frame_timing.h"
#include "engine/core/register.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_files.h"
#include "engine/ui/register.h"
#include "engine/window/window.h"
#include "game/art/art.h"

namespace {

struct Stage {
    ws::Window context;
    std::unique_ptr<ws::Engine> engine;
    std::unique_ptr<ws::RenderSystem> renderer;
    std::string error;

    bool Open() {
        if (!context.OpenOffscreen(&error)) return false;
        engine = std::make_unique<ws::Engine>();
        ws::RegisterCoreTypes();
        ws::RegisterUiTypes();
        ws::art::RegisterArtTypes();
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
    static Stage& stage = *new Stage;
    static bool ok = stage.Open();
    if (!ok) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    stage.engine->qualityLevel = static_cast<int>(state.range(0));
    stage.engine->Step(1.0f / 60.0f);  // the scenery shows the grass of this level
    wsbench::TimeFrames(state, *stage.renderer);
}
BENCHMARK(BM_LevelFrame1280x720)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
