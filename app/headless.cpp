#include "app/headless.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/json_out.h"
#include "app/setup.h"
#include "engine/scene/scene_files.h"
#include "engine/prefs/exit_signals.h"
#include "platform/scenes.h"
#include "platform/time.h"

namespace wsapp {

int RunHeadless(const Options& o) {
    auto wallStart = std::chrono::steady_clock::now();
    std::string error;
    auto game = MakeGame(o, error);
    if (!game) {
        std::fprintf(stderr, "wingshot: %s\n", error.c_str());
        return 1;
    }
    ws::Engine& e = *game->engine;
    // Designers' overrides: checked before the run (a typo is a bad argument), then applied
    // to every scene before it wakes.
    for (const std::string& set : o.sets) {
        ws::SceneData probe;
        std::string err = ws::ApplySetOption(e, probe, set);
        if (!err.empty()) {
            std::fprintf(stderr, "wingshot: --set %s: %s\n", set.c_str(), err.c_str());
            return 2;
        }
    }
    if (!o.sets.empty())
        e.onSceneBuilt = [&e, sets = o.sets](ws::SceneData& s) {
            for (const std::string& set : sets) ws::ApplySetOption(e, s, set);
        };
    std::string scene = o.scene.empty() ? e.sceneList().front() : o.scene;
    if (ws::Scenes::IndexOf(scene) < 0) {
        std::fprintf(stderr, "wingshot: no scene '%s' (the scenes are MainMenu and Level1..Level%d)\n",
                     scene.c_str(), ws::Scenes::count() - 1);
        return 2;
    }
    if (!e.LoadSceneNow(scene, &error)) {
        std::fprintf(stderr, "wingshot: %s\n", error.c_str());
        return 1;
    }
    const float dt = static_cast<float>(o.dt);
    int64_t frames = o.frames ? *o.frames
                              : static_cast<int64_t>(std::llround(o.seconds.value_or(0) / o.dt));
    ws::InstallExitSignals();
    for (int64_t i = 0; i < frames && !e.quitRequested() && !ws::ExitSignalled(); ++i) e.Step(dt);

    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (o.summary) {
        JsonObject s;
        s.Str("scene", e.activeScene() ? e.activeScene()->name : "")
            .Int("frames", e.clock().frameCount)
            .Num("sim_seconds", e.clock().unscaledTime)
            .Num("wall_seconds", wall)
            .Int("seed", static_cast<int64_t>(o.seed))
            .Num("time_scale", e.clock().timeScale);
        std::printf("%s\n", s.str().c_str());
    }
    return 0;
}

}  // namespace wsapp
