#include "app/headless.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/autopilot.h"
#include "app/display.h"
#include "app/script.h"
#include "app/setup.h"
#include "app/summary.h"
#include "engine/animation/animation_system.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/exit_signals.h"
#include "engine/prefs/sqlite_prefs.h"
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
        std::string others;
        int levels = 0;
        for (int i = 0; i < ws::Scenes::count(); ++i) {
            const std::string n = ws::Scenes::NameAt(i);
            if (n.rfind("Level", 0) == 0)
                ++levels;
            else
                others += ", " + n;
        }
        std::fprintf(stderr, "wingshot: no scene '%s' (the scenes are Level1..Level%d%s)\n",
                     scene.c_str(), levels, others.c_str());
        return 2;
    }

    Autopilot* pilot = game->input->AddSource(std::make_unique<Autopilot>(
        BotSettings{.skill = o.botSkill, .reckless = o.botReckless, .seed = o.seed}));
    if (o.bot) pilot->Bot(0, true);
    if (script) ScheduleScript(*script, *game->script, *pilot);
    // The interface lays itself out for the screen of the picture, as it would in a window of
    // that size; otherwise a picture of another shape is a stretched 1920x1080 screen.
    if (o.size) game->script->SetScreenSize(o.size->width, o.size->height);
    RunRecorder* recorder = e.Add(std::make_unique<RunRecorder>(e));

    if (!e.LoadSceneNow(scene, &error)) {
        std::fprintf(stderr, "wingshot: %s\n", error.c_str());
        return 1;
    }
    const float dt = static_cast<float>(o.dt);
    int64_t frames = o.frames ? *o.frames
                              : static_cast<int64_t>(std::llround(o.seconds.value_or(0) / o.dt));
    // A screenshot alone runs just long enough to take it.
    bool shotPending = !o.screenshot.empty();
    bool shotOnly = shotPending && !o.frames && !o.seconds;
    if (shotOnly) frames = std::llround(std::ceil(o.screenshotAt / o.dt)) + 2;
    int status = 0;
    ws::InstallExitSignals();
    auto loopStart = std::chrono::steady_clock::now();
    ws::AnimationSystem* animation = e.Get<ws::AnimationSystem>();
    for (int64_t i = 0; i < frames && !e.quitRequested() && !ws::ExitSignalled(); ++i) {
        // Only the frame of the screenshot is drawn, so only it needs the poses that nothing
        // but the picture depends on.
        if (animation)
            animation->frameDrawn =
                shotPending && e.clock().unscaledTime + dt + 1e-6 >= o.screenshotAt;
        e.Step(dt);
        // The first frame that ends at or after the asked time (with a little slack for the
        // sum of float steps).
        if (shotPending && e.clock().unscaledTime + 1e-6 >= o.screenshotAt) {
            shotPending = false;
            PixelSize size = o.size.value_or(PixelSize{1280, 720});
            const DisplayCalls* display = Display(&error);
            if (!display ||
                !display->renderOffscreen(e, size.width, size.height, o.screenshot, &error)) {
                std::fprintf(stderr, "wingshot: --screenshot %s: %s\n", o.screenshot.c_str(),
                             error.c_str());
                status = 1;
            }
            if (shotOnly) break;
        }
        if (o.untilEnd && LevelSettled()) break;
    }
    if (shotPending) {
        std::fprintf(stderr, "wingshot: --screenshot: the run ended before %g s\n", o.screenshotAt);
        status = 1;
    }
    for (const std::string& problem : pilot->problems())
        std::fprintf(stderr, "wingshot: --script %s: %s\n", o.script.c_str(), problem.c_str());
    // Progress that cannot be saved is a failed run; closing says what was lost.
    if (auto* store = dynamic_cast<ws::SqlitePrefs*>(&e.prefs()); store && !store->Close())
        status = 1;

    auto end = std::chrono::steady_clock::now();
    auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
    RunTimes times{.setup = seconds(loopStart - wallStart),
                   .loop = seconds(end - loopStart),
                   .wall = seconds(end - wallStart)};
    if (o.summary || o.dumpUi)
        std::printf("%s\n", SummaryJson(e, o, *recorder, times).c_str());
    return status;
}

}  // namespace wsapp
