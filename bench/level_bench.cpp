// What the level's own interface costs: building a level scene from the real content (the
// ground plus the level UI prefab, filled from the level table), and one frame of play with
// its state controller, counters, countdown and animated panels.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/register.h"
#include "engine/input/input_system.h"
#include "engine/scene/animation_files.h"
#include "engine/scene/scene_files.h"
#include "engine/ui/event_system.h"
#include "engine/ui/register.h"
#include "app/setup.h"
#include "game/level/register.h"
#include "game/menus/register.h"

namespace {

struct LevelEngine {
    wsapp::Game game{std::make_unique<ws::Engine>()};
    ws::Engine& engine = *game.engine;
    LevelEngine() {
        wsapp::RegisterAllTypes();
        std::string error;
        if (!wsapp::AddModules(game, ws::ContentRoot(WS_CONTENT_DIR), error)) std::abort();
    }
};

void BM_LoadLevel(benchmark::State& state) {
    LevelEngine l;
    for (auto _ : state) {
        std::string error;
        if (!l.engine.LoadSceneNow("Level4", &error)) state.SkipWithError(error.c_str());
    }
    state.counters["objects"] = static_cast<double>(l.engine.objectCount());
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

void BM_LevelFrame(benchmark::State& state) {
    LevelEngine l;
    std::string error;
    if (!l.engine.LoadSceneNow("Level4", &error)) state.SkipWithError(error.c_str());
    // Long enough for every panel to settle; the countdown never runs out here.
    for (int i = 0; i < 60; ++i) l.engine.Step(1.0f / 60.0f);
    for (auto _ : state) l.engine.Step(1.0f / 600000.0f);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
