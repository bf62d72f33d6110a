// Times whole frames of a renderer set up offscreen: one warm frame (targets and uploads for
// the current quality level), then the timed ones, with the draw calls and triangles of a
// frame as counters.
#pragma once

#include <benchmark/benchmark.h>

#include "engine/render/renderer.h"

namespace wsbench {

inline void TimeFrames(benchmark::State& state, ws::RenderSystem& renderer) {
    renderer.Render();
    renderer.Finish();
    for (auto _ : state) {
        renderer.Render();
        renderer.Finish();
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
}

}  // namespace wsbench
