// What the hunt costs per frame on the first hunting ground: flying birds with their
// contacts, the dog, the aim ray and the counters, for a few flock sizes; and resolving
// one shotgun shot of eight bullets into a rock (each leaving its impact effect).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/setup.h"
#include "engine/core/register.h"
#include "engine/effects/effects_system.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/animation_files.h"
#include "engine/scene/scene_files.h"
#include "engine/ui/register.h"
#include "game/hunt/BirdController.h"
#include "game/hunt/raycastfire.h"
#include "game/hunt/register.h"
#include "game/level/register.h"
#include "game/menus/register.h"
#include "platform/gameobject.h"
#include "platform/layers.h"
#include "platform/transform.h"

namespace {

struct HuntEngine {
    wsapp::Game game{std::make_unique<ws::Engine>()};
    ws::Engine& engine = *game.engine;
    explicit HuntEngine(int birds) {
        wsapp::RegisterAllTypes();
        std::string error;
        if (!wsapp::AddModules(game, ws::ContentRoot(WS_CONTENT_DIR), error)) std::abort();
        if (!engine.LoadSceneNow("Level3", &error)) std::abort();
        BirdController::instance->noOfBirdsOnSight = birds;
        for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60.0f);
    }
};

void BM_HuntFrame(benchmark::State& state) {
    HuntEngine h(static_cast<int>(state.range(0)));
    for (auto _ : state) h.engine.Step(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(h.engine.objectCount());
}
BENCHMARK(BM_HuntFrame)->Arg(3)->Arg(7)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_ShotgunShot(benchmark::State& state) {
    HuntEngine h(3);
    raycastfire* shots = raycastfire::instance.get();
    shots->projectilecount = 8;
    ws::GameObject* muzzle = ws::GameObject::Find("FirePosition");
    ws::GameObject* rock = ws::GameObject::Find("Rock1");
    muzzle->transform()->LookAt(rock->transform()->position() + ws::Vector3{0, 0.4f, 0});
    int shot = 0;
    for (auto _ : state) {
        shots->fire();
        if (++shot % 32 == 0) {
            // The impact effects live a few seconds; let them go before they pile up.
            state.PauseTiming();
            for (int i = 0; i < 5; ++i) h.engine.Step(1.0f);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ShotgunShot)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
