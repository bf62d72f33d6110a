// The cost of the frame loop itself: an empty frame, and frames with many updating objects.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "platform/transform.h"

namespace {

class Spinner : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<Spinner>&) {}
    float angle = 0;
    void Update() override {
        angle += 1.0f;
        transform()->SetLocalEulerAngles({0, angle, 0});
    }
};

void BM_EmptyFrame(benchmark::State& state) {
    ws::Engine engine;
    for (auto _ : state) engine.Step(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    ws::Engine engine;
    for (int i = 0; i < state.range(0); ++i)
        engine.CreateObject("Spinner")->AddComponent<Spinner>();
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(1000)->Arg(10000);

// The engine's own share: an Update that does next to nothing.
class Counter : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<Counter>&) {}
    int n = 0;
    void Update() override { ++n; }
};

void BM_FrameWithCountingObjects(benchmark::State& state) {
    ws::Engine engine;
    for (int i = 0; i < state.range(0); ++i)
        engine.CreateObject("Counter")->AddComponent<Counter>();
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithCountingObjects)->Arg(1000);

// Objects that sit in the scene without an Update cost nothing per frame.
void BM_FrameWithStillObjects(benchmark::State& state) {
    ws::Engine engine;
    for (int i = 0; i < state.range(0); ++i) engine.CreateObject("Rock");
    for (auto _ : state) engine.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithStillObjects)->Arg(1000);

}  // namespace
