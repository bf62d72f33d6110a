#include "app/windowed.h"

#include <algorithm>
#include <cstdio>

#include "app/setup.h"
#include "engine/input/window_input.h"
#include "engine/prefs/exit_signals.h"
#include "engine/render/renderer.h"
#include "engine/window/window.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace wsapp {

int RunWindowed(const Options& o) {
    std::string error;
    // Made before the game, so that the game (and its renderer) goes first at the end,
    // while the GL context still exists.
    ws::Window window;
    // The window first: without a display there is nothing to set up (no sound device to
    // open), and with one the player sees it while the game gets ready.
    ws::WindowOptions wo;
    if (o.window) {
        wo.width = o.window->width;
        wo.height = o.window->height;
    }
    wo.fullscreen = o.fullscreen;
    if (!window.Open(wo, &error)) {
        std::fprintf(stderr, "wingshot: %s\n", error.c_str());
        return 1;
    }
    auto game = MakeGame(o, error);
    if (!game) {
        std::fprintf(stderr, "wingshot: %s\n", error.c_str());
        return 1;
    }
    ws::Engine& e = *game->engine;
    ws::Log::Info(window.glDescription());
    ws::InstallWindowInput(e, window, game->bindings);
    auto* renderer = e.Add(std::make_unique<ws::RenderSystem>(e));
    if (!renderer->Init(&error)) {
        std::fprintf(stderr, "wingshot: %s\n", error.c_str());
        return 1;
    }
    renderer->SetOutput(window.drawableWidth(), window.drawableHeight(), false);

    const double start = ws::Window::Now();
    e.SetRealClock([start] { return ws::Window::Now() - start; });
    // Until the main menu is built, a plain start goes straight to the selected mission.
    std::string scene = o.scene;
    if (scene.empty()) {
        int last = static_cast<int>(e.sceneList().size()) - 1;
        int level = std::min(ws::Prefs::GetInt("MissionSelected") + 1, last);
        scene = level >= 1 ? e.sceneList()[static_cast<size_t>(level)] : e.sceneList().front();
    }
    if (!e.LoadSceneNow(scene, &error)) {
        std::fprintf(stderr, "wingshot: %s\n", error.c_str());
        return 1;
    }

    double last = ws::Window::Now();
    ws::InstallExitSignals();  // Ctrl-C or a TERM leaves like closing the window
    while (!window.closeRequested() && !e.quitRequested() && !ws::ExitSignalled()) {
        window.PollEvents();
        bool screenshot = false;
        for (const ws::WindowEvent& ev : window.events()) {
            if (ev.type == ws::WindowEvent::Resized) renderer->SetOutput(ev.width, ev.height, false);
            if (ev.type != ws::WindowEvent::KeyDown || ev.repeat) continue;
            if (ev.key == "F11") window.ToggleFullscreen();
            if (ev.key == "F12") screenshot = true;
            if (ev.key == "F3") renderer->showStats = !renderer->showStats;
        }
        double now = ws::Window::Now();
        e.Step(static_cast<float>(now - last));  // the engine caps long steps itself
        last = now;
        if (screenshot) {
            std::string path = ws::NextScreenshotPath(e.config().dataDir);
            if (renderer->SaveScreenshot(path, &error))
                ws::Log::Info("screenshot " + path);
            else
                ws::Log::Error(error);
        }
        window.SwapBuffers();
    }
    renderer->Shutdown();
    return 0;
}

}  // namespace wsapp
