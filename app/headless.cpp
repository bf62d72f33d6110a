#include "app/headless.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/autopilot.h"
#include "app/display.h"
#include "app/script.h"
#include "app/setup.h"
#include "app/summary.h"
#include "engine/ads/ad_system.h"
#include "engine/animation/animation_system.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/exit_signals.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/scene/scene_files.h"
#include "platform/scenes.h"

namespace wsapp {

struct HeadlessRun::State {
    Options o;
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
    std::optional<ws::PlayScript> script;
    std::unique_ptr<Game> game;
    RunRecorder* recorder = nullptr;
    Autopilot* pilot = nullptr;
};

HeadlessRun::HeadlessRun() : s_(std::make_unique<State>()) {}
HeadlessRun::~HeadlessRun() = default;

int HeadlessRun::Build(const Options& o) {
    State& s = *s_;
    s.o = o;
    std::string error;
    // A broken script is the user's to fix before anything runs.
    if (!o.script.empty()) {
        s.script = LoadScript(o.script, error);
        if (!s.script) {
            std::fprintf(stderr, "wingshot: --script %s\n", error.c_str());
            return 2;
        }
    }
    // The game and the scene are built the same for every seed; Start applies the run's.
    Options unseeded = o;
    unseeded.seed = 0;
    unseeded.seedGiven = false;
    s.game = MakeGame(unseeded, error);
    if (!s.game) {
        std::fprintf(stderr, "wingshot: %s\n", error.c_str());
        return 1;
    }
    Game& game = *s.game;
    ws::Engine& e = *game.engine;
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
        e.onSceneBuilt = [&e, sets = o.sets](ws::SceneData& scene) {
            for (const std::string& set : sets) ws::ApplySetOption(e, scene, set);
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
    // The interface lays itself out for the screen of the picture, as it would in a window of
    // that size; otherwise a picture of another shape is a stretched 1920x1080 screen.
    if (o.size) game.script->SetScreenSize(o.size->width, o.size->height);
    s.recorder = e.Add(std::make_unique<RunRecorder>(e));

    if (!e.LoadSceneNow(scene, &error)) {
        std::fprintf(stderr, "wingshot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

void HeadlessRun::Start(const Options& o) {
    State& s = *s_;
    s.o = o;
    Game& game = *s.game;
    ws::Engine& e = *game.engine;
    const uint64_t seed = o.seedGiven ? o.seed : 0;
    // Everything drawn from the run's seed starts from it here, before the first frame: the
    // game's random numbers, the effects' (which read the seed of the engine's settings when
    // they first emit) and the test ad network's fill draws.
    e.Reseed(seed);
    if (game.ads) game.ads->Reseed(seed);
    s.pilot = game.input->AddSource(std::make_unique<Autopilot>(
        BotSettings{.skill = o.botSkill, .reckless = o.botReckless, .seed = o.seed}));
    if (o.bot) s.pilot->Bot(0, true);
    if (s.script) ScheduleScript(*s.script, *game.script, *s.pilot);
}

int HeadlessRun::Play() {
    State& s = *s_;
    const Options& o = s.o;
    ws::Engine& e = *s.game->engine;
    std::string error;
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
    for (const std::string& problem : s.pilot->problems())
        std::fprintf(stderr, "wingshot: --script %s: %s\n", o.script.c_str(), problem.c_str());
    // Progress that cannot be saved is a failed run; closing says what was lost.
    if (auto* store = dynamic_cast<ws::SqlitePrefs*>(&e.prefs()); store && !store->Close())
        status = 1;

    auto end = std::chrono::steady_clock::now();
    auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
    RunTimes times{.setup = seconds(loopStart - s.wallStart),
                   .loop = seconds(end - loopStart),
                   .wall = seconds(end - s.wallStart)};
    if (o.summary || o.dumpUi)
        std::printf("%s\n", SummaryJson(e, o, *s.recorder, times).c_str());
    return status;
}

int RunHeadless(const Options& o) {
    HeadlessRun run;
    if (int status = run.Build(o)) return status;
    run.Start(o);
    return run.Play();
}

}  // namespace wsapp
