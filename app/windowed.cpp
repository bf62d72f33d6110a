#include "app/windowed.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/input/window_input.h"
#include "engine/prefs/engine_settings.h"
#include "engine/prefs/exit_signals.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/render/renderer.h"
#include "platform/log.h"

namespace wsapp {

namespace {
double MsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ProgramStarted()).count();
}
}  // namespace

void WindowedGame::Mark(const char* what) {
    if (shown_) return;
    if (!timeline_.empty()) timeline_ += ", ";
    timeline_ += what;
    timeline_ += " " + std::to_string(std::lround(MsSinceStart()));
}

WindowedGame::~WindowedGame() {
    if (renderer_) renderer_->Shutdown();
}

bool WindowedGame::Start(const Options& o, std::string& error) {
    // The window first: without a display there is nothing to set up (no sound device to
    // open), and with one the player sees it while the game gets ready.
    ws::WindowOptions wo;
    if (o.window) {
        wo.width = o.window->width;
        wo.height = o.window->height;
    }
    wo.fullscreen = o.fullscreen;
    Mark("main");
    if (!window_.Open(wo, &error)) return false;
    Mark("window");
    game_ = MakeGame(o, error);
    if (!game_) return false;
    Mark("game");
    ws::Engine& e = *game_->engine;
    ws::Log::Info(window_.glDescription());
    ws::InstallWindowInput(e, window_, game_->bindings);
    renderer_ = e.Add(std::make_unique<ws::RenderSystem>(e));
    if (!renderer_->Init(&error)) return false;
    renderer_->SetOutput(window_.drawableWidth(), window_.drawableHeight(), false);
    renderer_->ShowInterfaceFirst();
    Mark("renderer");

    // The quality guard keeps out of the player's way once they have picked a quality.
    if (ws::LoadEngineSettings(e.config().dataDir).qualityChosen) quality_.StandAside();
    e.onQualityChanged = [this, save = e.onQualityChanged](int level) {
        quality_.StandAside();
        if (save) save(level);
    };

    const double start = ws::Window::Now();
    e.SetRealClock([start] { return ws::Window::Now() - start; });
    // A plain start opens the main menu, the first scene of the list.
    std::string scene = o.scene.empty() ? e.sceneList().front() : o.scene;
    if (!e.LoadSceneNow(scene, &error)) return false;
    Mark("scene");
    last_ = ws::Window::Now();
    return true;
}

bool WindowedGame::Frame() {
    ws::Engine& e = *game_->engine;
    if (window_.closeRequested() || e.quitRequested() || ws::ExitSignalled()) return false;
    window_.PollEvents();
    bool screenshot = false;
    for (const ws::WindowEvent& ev : window_.events()) {
        if (ev.type == ws::WindowEvent::Resized) renderer_->SetOutput(ev.width, ev.height, false);
        if (ev.type != ws::WindowEvent::KeyDown || ev.repeat) continue;
        if (ev.key == "F11") window_.ToggleFullscreen();
        if (ev.key == "F12") screenshot = true;
        if (ev.key == "F3") renderer_->showStats = !renderer_->showStats;
    }
    double now = ws::Window::Now();
    e.Step(static_cast<float>(now - last_));  // the engine caps long steps itself
    Mark("drawn");
    quality_.Frame(e, now - last_);
    last_ = now;
    // The store keeps trying; until a save gets through, the player is told.
    auto* store = dynamic_cast<ws::SqlitePrefs*>(&e.prefs());
    renderer_->notice =
        store && store->failing() ? "Your progress could not be saved. Trying again..." : "";
    if (screenshot) {
        std::string error;
        std::string path = ws::NextScreenshotPath(e.config().dataDir);
        if (renderer_->SaveScreenshot(path, &error))
            ws::Log::Info("screenshot " + path);
        else
            ws::Log::Error(error);
    }
    window_.SwapBuffers();
    // Start-up as the player waits for it, from the program's start; the stamp on the steady
    // clock lets a launcher add what came before main (bench/startup_bench). The first frame
    // may show the sky and the interface alone; the world follows a frame later.
    auto logShown = [&](const std::string& what, const std::string& more) {
        const auto now = std::chrono::steady_clock::now();
        const auto ms = std::chrono::duration<double, std::milli>(now - ProgramStarted());
        const auto stamp = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch());
        e.log().Write("info", what + " shown " + std::to_string(std::lround(ms.count())) +
                                  " ms after the start (steady clock " + std::to_string(stamp.count()) +
                                  " us" + more + ")");
    };
    if (!shown_) {
        shown_ = true;
        logShown("First frame", "; ms from the start: " + timeline_);
    }
    if (!worldShown_ && !renderer_->worldLeftOut()) {
        worldShown_ = true;
        logShown("World", "");
    }
    return true;
}

int RunWindowed(const Options& o) {
    WindowedGame windowed;
    std::string error;
    if (!windowed.Start(o, error)) {
        std::fprintf(stderr, "wingshot: %s\n", error.c_str());
        return 1;
    }
    ws::InstallExitSignals();  // Ctrl-C or a TERM leaves like closing the window
    // --frames N closes the window after N frames shown (start-up measurements).
    for (int64_t shown = 0; (!o.frames || shown < *o.frames) && windowed.Frame(); ++shown) {
    }
    auto* store = dynamic_cast<ws::SqlitePrefs*>(&windowed.game().engine->prefs());
    return store && !store->Close() ? 1 : 0;
}

}  // namespace wsapp
