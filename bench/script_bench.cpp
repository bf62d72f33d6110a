// What a long play script costs: reading one of N click steps, and a frame of the scripted
// input while N presses still wait in the future (both should grow with N, not N squared).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/input/scripted_input.h"
#include "engine/scene/script_file.h"

namespace {

void BM_ReadScriptOfClicks(benchmark::State& state) {
    std::string text = "{\"steps\": [";
    for (int64_t i = 0; i < state.range(0); ++i)
        text += (i ? "," : "") + std::string("{\"at\": ") + std::to_string(i * 0.01) +
                ", \"click\": \"Canvas/Pause/Box/Resume\"}";
    text += "]}";
    for (auto _ : state) {
        std::string error;
        auto script = ws::ParsePlayScript(text, "bench.json", error);
        benchmark::DoNotOptimize(script);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadScriptOfClicks)
    ->Arg(1000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_FrameWithPressesAhead(benchmark::State& state) {
    ws::ScriptedInput input;
    const int64_t ahead = state.range(0);
    for (int64_t i = 0; i < ahead; ++i) input.PressButton("Reload", 1e6 + static_cast<double>(i));
    double now = 0;
    for (auto _ : state) {
        ws::InputFrame frame;
        input.Poll(frame, now);
        now += 1.0 / 60.0;
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_FrameWithPressesAhead)->Arg(0)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
