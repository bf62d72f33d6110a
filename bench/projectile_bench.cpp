// What a level frame costs with twenty projectiles in the air (arrows, rockets, pulses and
// slugs, five of each, kept flying): against the same frame with none.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/setup.h"
#include "engine/scene/scene_files.h"
#include "platform/gameobject.h"
#include "platform/physics.h"
#include "platform/transform.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct Level {
    wsapp::Game game{std::make_unique<ws::Engine>(ws::EngineConfig{.headless = true, .seed = 1, .dataDir = {}})};
    ws::Engine& engine = *game.engine;
    Level() {
        std::string error;
        if (!wsapp::AddModules(game, ws::ContentRoot(WS_CONTENT_DIR), error)) std::abort();
        if (!engine.LoadSceneNow("Level3", &error)) std::abort();
        for (int i = 0; i < 60; ++i) engine.Step(kStep);
    }
};

// Sends a projectile up and away over the meadow, where it meets nothing for a while.
ws::GameObject* Send(Level& level, const std::string& prefab, int i) {
    ws::GameObject* templ = level.game.scenes->Prefab(prefab, nullptr);
    if (!templ) std::abort();
    const float x = static_cast<float>(i % 5) * 4 - 8;
    ws::GameObject* go = ws::Instantiate(templ, {x, 30, 0}, ws::Quaternion::Euler(-30, static_cast<float>(i) * 7, 0));
    if (auto* body = go->GetComponent<ws::Rigidbody>()) body->SetVelocity(go->transform()->forward() * 60);
    return go;
}

void BM_LevelFrame(benchmark::State& state) {
    wsapp::RegisterAllTypes();
    Level level;
    const int projectiles = static_cast<int>(state.range(0));
    int frame = 0;
    std::vector<ws::Ref<ws::GameObject>> volley;
    for (auto _ : state) {
        // Every second a fresh volley replaces the one before: exactly that many in the air.
        if (frame++ % 60 == 0) {
            state.PauseTiming();
            for (auto& old : volley)
                if (ws::GameObject* go = old.get()) ws::Destroy(go);
            volley.clear();
            static const char* kinds[] = {"Arrow", "Rocket", "Pulse", "Slug"};
            for (int i = 0; i < projectiles; ++i) volley.emplace_back(Send(level, kinds[i % 4], i));
            state.ResumeTiming();
        }
        level.engine.Step(kStep);
    }
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
