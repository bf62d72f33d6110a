// Times whole frames of a renderer set up offscreen: one warm frame (targets and uploads for
// the current quality level), then the timed ones, with the draw calls and triangles of a
// frame as counters, and "process_cpu_ms": the processor time of the whole process per
// frame (a software rasteriser's worker threads included), which a busy machine inflates far
// less than the wall time.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>

#include "engine/render/renderer.h"

namespace wsbench {

inline double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

inline void TimeFrames(benchmark::State& state, ws::RenderSystem& renderer) {
    renderer.Render();
    renderer.Finish();
    const double cpu0 = ProcessCpuMs();
    for (auto _ : state) {
        renderer.Render();
        renderer.Finish();
    }
    state.counters["process_cpu_ms"] =
        benchmark::Counter(ProcessCpuMs() - cpu0, benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
}

}  // namespace wsbench
