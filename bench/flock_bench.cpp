// The steady level frame by the number of birds in the air: the last hunting ground with
// nobody shooting, the spawner's flock size raised the way `--set` raises it, so only the
// flying, the replacing at the exit and the level's own frame are paid. The counter
// "us_per_bird" is the frame less the empty level's, per bird: it stays level when the
// frame grows linearly with the flock.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/setup.h"
#include "engine/scene/scene_files.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kWarmUpSeconds = 20;  // long enough for birds to reach the exits

struct Flock {
    wsapp::Game game{std::make_unique<ws::Engine>(
        ws::EngineConfig{.headless = true, .seed = 1, .dataDir = {}})};
    ws::Engine& engine = *game.engine;

    explicit Flock(int birds) {
        wsapp::RegisterAllTypes();
        std::string error;
        if (!wsapp::AddModules(game, ws::ContentRoot(WS_CONTENT_DIR), error)) std::abort();
        std::string set = "BirdController.noOfBirdsOnSight=" + std::to_string(birds);
        engine.onSceneBuilt = [this, set](ws::SceneData& s) { ws::ApplySetOption(engine, s, set); };
        if (!engine.LoadSceneNow("Level20", &error)) std::abort();
        for (int i = 0; i < static_cast<int>(kWarmUpSeconds / kStep); ++i) engine.Step(kStep);
    }
};

// The empty level's frame, from the first run (0 birds), to take off the others.
double emptyFrameUs = -1;

void BM_SteadyLevelFrame(benchmark::State& state) {
    const int birds = static_cast<int>(state.range(0));
    Flock flock(birds);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) flock.engine.Step(kStep);
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count() /
                static_cast<double>(state.iterations());
    if (birds == 0) emptyFrameUs = us;
    state.counters["objects"] = static_cast<double>(flock.engine.objectCount());
    if (birds > 0 && emptyFrameUs >= 0) state.counters["us_per_bird"] = (us - emptyFrameUs) / birds;
}
BENCHMARK(BM_SteadyLevelFrame)
    ->Arg(0)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Arg(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
