// The level frame while the minigun fires without pause into a flock of 30 birds: the
// hunting ground of the first regular level with the minigun as the shop's choice, its
// trigger held and the view swept slowly across the sky, so that the spinning barrels, a
// shot ray every interval, the muzzle flash, the ejected cases, the hits and the birds'
// falls and replacements are all paid. Compared with the same level and flock at rest.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/setup.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/scene_files.h"
#include "game/player/weaponselector.h"
#include "game/weapons/minigun.h"
#include "platform/gameobject.h"
#include "platform/prefs.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kBirds = 30;

// The gun index of the minigun in the player's inventory.
int MinigunIndex() {
    int found = -1;
    ws::ForEachObject([&](ws::GameObject* go) {
        if (auto* inv = go->GetComponent<weaponselector>())
            for (size_t i = 0; i < inv->Weapons.size(); ++i)
                if (inv->Weapons[i] && inv->Weapons[i]->GetComponent<minigun>()) found = static_cast<int>(i);
    });
    return found;
}

struct Hunt {
    wsapp::Game game{std::make_unique<ws::Engine>(ws::EngineConfig{.headless = true, .seed = 1, .dataDir = {}})};
    ws::Engine& engine = *game.engine;

    explicit Hunt(bool firing) {
        wsapp::RegisterAllTypes();
        std::string error;
        if (!wsapp::AddModules(game, ws::ContentRoot(WS_CONTENT_DIR), error)) std::abort();
        // The flock raised as `--set` raises it, and a countdown that never runs out within a
        // run (a cleared level freezes time, and its frames cost nothing).
        const std::string birds = "BirdController.noOfBirdsOnSight=" + std::to_string(kBirds);
        engine.onSceneBuilt = [this, birds](ws::SceneData& s) {
            ws::ApplySetOption(engine, s, birds);
            ws::ApplySetOption(engine, s, "SimpleTimer.targetTime=1000000");
        };
        if (!engine.LoadSceneNow("Level2", &error)) std::abort();
        const int gun = MinigunIndex();
        if (gun < 0) std::abort();
        engine.prefs().SetInt("GunSelected2", gun);
        if (!engine.LoadSceneNow("Level2", &error)) std::abort();
        for (int i = 0; i < 120; ++i) engine.Step(kStep);
        // A reserve that outlasts any run of the benchmark, so every frame measured is one
        // of a gun still firing.
        ws::ForEachObject([](ws::GameObject* go) {
            if (auto* m = go->GetComponent<minigun>()) m->ammo = 100000000;
        });
        if (firing) {
            game.script->HoldButton("Fire1");
            game.script->SetAxis("Mouse X", 0.4f);
            for (int i = 0; i < 120; ++i) engine.Step(kStep);  // the barrels are up to speed
        }
    }
};

// Minus the rounds the minigun still holds, magazine and reserve together: it grows by one
// a shot (a reload of a part-empty belt costs a few more).
int RoundsFired() {
    int fired = 0;
    ws::ForEachObject([&](ws::GameObject* go) {
        if (auto* m = go->GetComponent<minigun>(); m && go->activeInHierarchy())
            fired = -(m->ammo + m->currentammo);
    });
    return fired;
}

void BM_MinigunLevelFrame(benchmark::State& state) {
    Hunt hunt(state.range(0) != 0);
    const int before = RoundsFired();
    for (auto _ : state) hunt.engine.Step(kStep);
    state.counters["objects"] = static_cast<double>(hunt.engine.objectCount());
    state.counters["shots_per_s"] =
        static_cast<double>(RoundsFired() - before) / (static_cast<double>(state.iterations()) * kStep);
}
BENCHMARK(BM_MinigunLevelFrame)->ArgName("firing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
