// The cost of the frame loop itself: an empty frame, and frames with many updating objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

// Following ids to their objects: what every Ref read and every engine list costs.
void BM_RefReads(benchmark::State& state) {
    ws::Engine engine;
    std::vector<ws::Ref<ws::GameObject>> refs;
    for (int i = 0; i < state.range(0); ++i) refs.emplace_back(engine.CreateObject("Rock"));
    for (auto _ : state)
        for (const auto& r : refs) benchmark::DoNotOptimize(r.get());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefReads)->Arg(1000);

// Typed lookups over an object of several components: one found last, one not there.
class PartA : public ws::Component {};
class PartB : public ws::Component {};
class PartC : public ws::Component {};
class Absent : public ws::Component {};

void BM_GetComponent(benchmark::State& state) {
    ws::Engine engine;
    ws::GameObject* go = engine.CreateObject("Parts");
    go->AddComponent<PartA>();
    go->AddComponent<PartB>();
    go->AddComponent<Counter>();
    go->AddComponent<PartC>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(go->GetComponent<PartC>());
        benchmark::DoNotOptimize(go->GetComponent<Absent>());
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_GetComponent);

}  // namespace
