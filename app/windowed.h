// The game in a window: the frame loop on the real clock, drawn by the renderer, with the
// window keys F11 (fullscreen), F12 (screenshot into the data folder) and F3 (frame figures).
#pragma once

#include <memory>
#include <string>

#include "app/options.h"
#include "app/setup.h"
#include "engine/core/quality_guard.h"
#include "engine/window/window.h"

namespace ws {
class RenderSystem;
}

namespace wsapp {

// The windowed game, step by step, for a loop of ours (the desktop) or the browser's.
class WindowedGame {
public:
    WindowedGame() = default;
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    // Opens the window, sets up the game and loads the first scene. False, with `error` in
    // words for the user, when something is missing.
    bool Start(const Options& o, std::string& error);
    // Runs one frame on the real clock and shows it. False once the game is to end (the
    // window closed, the game quit, a signal).
    bool Frame();

    Game& game() { return *game_; }
    ws::Window& window() { return window_; }

private:
    // The window is made before the game, so that the game (and its renderer) goes first
    // at the end, while the GL context still exists.
    ws::Window window_;
    std::unique_ptr<Game> game_;
    ws::RenderSystem* renderer_ = nullptr;
    double last_ = 0;
    ws::QualityGuard quality_;
    bool shown_ = false, worldShown_ = false;
    // Until the first frame is shown: when each step of the start ended, for its log line.
    void Mark(const char* what);
    std::string timeline_;
};

int RunWindowed(const Options& o);

}  // namespace wsapp
