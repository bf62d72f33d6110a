// What headless play costs: a whole 70-second level played by the autopilot at the default
// step (what a balancing run or an end-to-end test pays per level), and one frame of the
// autopilot's own looking and deciding.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/autopilot.h"
#include "app/setup.h"
#include "app/summary.h"
#include "engine/input/input_system.h"
#include "engine/scene/scene_files.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kLevel = 8;  // a 70-second countdown

struct PlayedLevel {
    wsapp::Game game{std::make_unique<ws::Engine>(ws::EngineConfig{.headless = true, .seed = 1, .dataDir = {}})};
    ws::Engine& engine = *game.engine;
    wsapp::Autopilot* pilot = nullptr;

    PlayedLevel() {
        std::string error;
        if (!wsapp::AddModules(game, ws::ContentRoot(WS_CONTENT_DIR), error)) std::abort();
        pilot = game.input->AddSource(std::make_unique<wsapp::Autopilot>(wsapp::BotSettings{.seed = 1}));
        pilot->Bot(0, true);
        engine.Add(std::make_unique<wsapp::RunRecorder>(engine));
        if (!engine.LoadSceneNow("Level" + std::to_string(kLevel), &error)) std::abort();
    }
};

void BM_BotPlaysALevel(benchmark::State& state) {
    wsapp::RegisterAllTypes();
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<PlayedLevel>();
        state.ResumeTiming();
        for (int i = 0; i < 70 * 60; ++i) level->engine.Step(kStep);
        frames += 70 * 60;
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotPlaysALevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// The autopilot's share of a frame, in the middle of a hunt.
void BM_AutopilotFrame(benchmark::State& state) {
    wsapp::RegisterAllTypes();
    PlayedLevel level;
    for (int i = 0; i < 10 * 60; ++i) level.engine.Step(kStep);
    double now = level.engine.clock().unscaledTime;
    for (auto _ : state) {
        ws::InputFrame frame;
        now += kStep;
        level.pilot->Poll(frame, now);
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_AutopilotFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
