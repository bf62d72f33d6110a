#include "app/headless.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/autopilot.h"
#include "app/script.h"
#include "app/setup.h"
#include "app/summary.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/exit_signals.h"
#include "engine/scene/scene_files.h"
#include "platform/scenes.h"

namespace wsapp {

int RunHeadless(const Options& o) {
    auto wallStart = std::chrono::steady_clock::now();
    std::string error;
    // A broken script is the user's to fix before anything runs.
    std::optional<ws::PlayScript> script;
    if (!o.script.empty()) {
        script = LoadScript(o.script, error);
        if (!script) {
            std::fprintf(stderr, "wingshot: --script %s\n", error.c_str());
            return 2;
        }
    }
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

    Autopilot* pilot = game->input->AddSource(std::make_unique<Autopilot>(
        BotSettings{.skill = o.botSkill, .reckless = o.botReckless, .seed = o.seed}));
    if (o.bot) pilot->Bot(0, true);
    if (script) ScheduleScript(*script, *game->script, *pilot);
    RunRecorder* recorder = e.Add(std::make_unique<RunRecorder>(e));

    if (!e.LoadSceneNow(scene, &error)) {
        std::fprintf(stderr, "wingshot: %s\n", error.c_str());
        return 1;
    }
    const float dt = static_cast<float>(o.dt);
    int64_t frames = o.frames ? *o.frames
                              : static_cast<int64_t>(std::llround(o.seconds.value_or(0) / o.dt));
    ws::InstallExitSignals();
    for (int64_t i = 0; i < frames && !e.quitRequested() && !ws::ExitSignalled(); ++i) {
        e.Step(dt);
        if (o.untilEnd && LevelSettled()) break;
    }
    for (const std::string& problem : pilot->problems())
        std::fprintf(stderr, "wingshot: --script %s: %s\n", o.script.c_str(), problem.c_str());

    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (o.summary || o.dumpUi)
        std::printf("%s\n", SummaryJson(e, o, *recorder, wall).c_str());
    return 0;
}

}  // namespace wsapp
