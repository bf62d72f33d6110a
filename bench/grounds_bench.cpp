// Frame time of each hunting ground's play view, the first level of its region three
// seconds in (birds in the air, the dog out, the HUD up), drawn offscreen at 1280x720 on
// whatever GL the machine has, per quality level, with the draw calls and triangles of a
// frame. Argument: the ground (0 meadow, 1 wetland, 2 autumn, 3 highland, 4 canyon), the
// quality level.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/setup.h"
#include "bench/frame_timing.h"
#include "bench/level_stage.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_files.h"
#include "engine/window/window.h"

namespace {

const char* const kGrounds[] = {"Meadow", "Wetland", "Autumn", "Highland", "Canyon"};

// The first level of a ground's region.
bool ShowGround(wsbench::LevelStage& stage, const std::string& ground) {
    for (const ws::LevelRow& row : stage.game.scenes->levels())
        if (row.ground == ground) return stage.Show(row.number);
    stage.error = "no level on " + ground;
    return false;
}

void BM_GroundFrame1280x720(benchmark::State& state) {
    // Kept to the end of the process: the engine's object table outlives no static.
    static wsbench::LevelStage& stage = *new wsbench::LevelStage;
    static bool ok = stage.Open();
    if (!ok || !ShowGround(stage, kGrounds[state.range(0)])) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    state.SetLabel(kGrounds[state.range(0)]);
    stage.game.engine->qualityLevel = static_cast<int>(state.range(1));
    stage.game.engine->Step(1.0f / 60.0f);  // the scenery shows the grass of this level
    wsbench::TimeFrames(state, *stage.renderer);
}
BENCHMARK(BM_GroundFrame1280x720)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
