#include "app/headless.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/json_out.h"
#include "app/setup.h"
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
    std::string scene = o.scene.empty() ? e.sceneList().front() : o.scene;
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
