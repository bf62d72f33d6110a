// Physics costs: ray casts against a hunting field (terrain and moving bodies), a ray after
// one object moved among many still ones, and one fixed step of a pile of bodies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/transform.h"

namespace {

using namespace ws;

// A rolling 200 x 200 field of 65 x 65 heights.
void AddTerrain(Engine& engine) {
    GameObject* ground = engine.CreateObject("Ground");
    ground->transform()->SetPosition({-100, 0, -100});
    auto* t = ground->AddComponent<TerrainCollider>();
    t->samplesX = t->samplesZ = 65;
    t->size = {200, 20, 200};
    for (int z = 0; z < 65; ++z)
        for (int x = 0; x < 65; ++x)
            t->heights.push_back(0.5f + 0.25f * std::sin(x * 0.3f) * std::cos(z * 0.2f));
}

std::vector<Rigidbody*> AddBodies(Engine& engine, int count, bool gravity) {
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < count; ++i) {
        GameObject* go = engine.CreateObject("Body");
        if (i % 2)
            go->AddComponent<SphereCollider>();
        else
            go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = gravity;
        bodies.push_back(rb);
    }
    return bodies;
}

// Birds crossing the sky: placed on a grid with a random drift.
void Launch(const std::vector<Rigidbody*>& bodies, float height) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(bodies.size()))));
    for (size_t i = 0; i < bodies.size(); ++i) {
        float x = static_cast<float>(static_cast<int>(i) % side) * 2.5f - side * 1.25f;
        float z = static_cast<float>(static_cast<int>(i) / side) * 2.5f - side * 1.25f;
        bodies[i]->transform()->SetPosition({x, height + Random::Range(0.0f, 4.0f), z});
        bodies[i]->SetVelocity(Random::insideUnitSphere() * 5);
    }
}

void BM_RaycastTerrainAnd50MovingBodies(benchmark::State& state) {
    Engine engine;
    engine.Add(std::make_unique<PhysicsWorld>());
    AddTerrain(engine);
    auto bodies = AddBodies(engine, 50, false);
    Launch(bodies, 20);
    engine.Step(0.02f);
    RaycastHit hit;
    int n = 0, hits = 0;
    for (auto _ : state) {
        // Every 64 rays a frame passes and the bodies move on.
        if (++n % 64 == 0) {
            state.PauseTiming();
            engine.Step(0.02f);
            state.ResumeTiming();
        }
        Vector3 origin{Random::Range(-20.0f, 20.0f), 2 + Random::Range(0.0f, 30.0f), -60};
        Vector3 dir = Vector3{Random::Range(-0.3f, 0.3f), Random::Range(-0.4f, 0.2f), 1};
        hits += Physics::Raycast(origin, dir, hit, 10000) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastTerrainAnd50MovingBodies);

// The same rays with nothing moving: the cost of the cast alone.
void BM_RaycastStillScene(benchmark::State& state) {
    Engine engine;
    engine.Add(std::make_unique<PhysicsWorld>());
    AddTerrain(engine);
    auto bodies = AddBodies(engine, 50, false);
    Launch(bodies, 20);
    for (Rigidbody* rb : bodies) rb->SetVelocity({});
    engine.Step(0.02f);
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        Vector3 origin{Random::Range(-20.0f, 20.0f), 2 + Random::Range(0.0f, 30.0f), -60};
        Vector3 dir = Vector3{Random::Range(-0.3f, 0.3f), Random::Range(-0.4f, 0.2f), 1};
        hits += Physics::Raycast(origin, dir, hit, 10000) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastStillScene);

// 200 bodies dropped onto the terrain, falling and piling up; every 3 s they start again.
void BM_Step200Bodies(benchmark::State& state) {
    Engine engine;
    engine.Add(std::make_unique<PhysicsWorld>());
    AddTerrain(engine);
    auto bodies = AddBodies(engine, 200, true);
    Launch(bodies, 15);
    int steps = 0;
    for (auto _ : state) {
        if (++steps % 150 == 0) {
            state.PauseTiming();
            Launch(bodies, 15);
            state.ResumeTiming();
        }
        engine.Step(0.02f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Step200Bodies)->Unit(benchmark::kMicrosecond);

// One box moved, then a short ray, among N still boxes: what a query pays to catch up with
// one write. It should not grow with N.
void BM_RayAfterOneMoveAmongStillBoxes(benchmark::State& state) {
    Engine engine;
    engine.Add(std::make_unique<PhysicsWorld>());
    const int still = static_cast<int>(state.range(0));
    for (int i = 0; i < still; ++i) {
        GameObject* go = engine.CreateObject("Still");
        go->transform()->SetPosition(
            {static_cast<float>(i % 40) * 3, 0, 50 + static_cast<float>(i / 40) * 3});
        go->AddComponent<BoxCollider>();
    }
    GameObject* mover = engine.CreateObject("Mover");
    mover->AddComponent<BoxCollider>();
    engine.Step(0.02f);
    engine.Step(0.02f);
    int n = 0, hits = 0;
    for (auto _ : state) {
        mover->transform()->SetPosition({0, 0, 5 + static_cast<float>(++n % 8) * 0.1f});
        hits += Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RayAfterOneMoveAmongStillBoxes)->Arg(100)->Arg(1000);

}  // namespace
