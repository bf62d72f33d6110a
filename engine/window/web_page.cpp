#include "engine/window/web_page.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <utility>

namespace ws::web {

namespace {

std::function<void()>& Frame() {
    static std::function<void()> frame;
    return frame;
}

void RunFrame() { Frame()(); }

}  // namespace

// One write to storage at a time: syncfs must not overlap itself. A request that comes while
// one runs is remembered and run when it ends.
EM_JS(void, ws_persist_saves, (), {
    const state = Module.wingshotSaves || (Module.wingshotSaves = {busy : false, again : false});
    if (state.busy) {
        state.again = true;
        return;
    }
    const run = function() {
        state.busy = true;
        state.again = false;
        FS.syncfs(false, function(err) {
            state.busy = false;
            if (err) console.error("wingshot: saving to the browser's storage failed: " + err);
            if (state.again) run();
            else if (Module.onSavesStored) Module.onSavesStored();
        });
    };
    run();
});

EM_JS(int, ws_page_width, (), { return window.innerWidth; });
EM_JS(int, ws_page_height, (), { return window.innerHeight; });

EM_JS(void, ws_report_started, (), {
    if (Module.onGameStarted) Module.onGameStarted();
});

EM_JS(void, ws_report_failure, (const char* message), {
    if (Module.onGameFailed) Module.onGameFailed(UTF8ToString(message));
});

void PreparePage() {
    // A finger is already a finger; a copy of it as a mouse would turn the view twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

std::pair<int, int> PageSize() { return {ws_page_width(), ws_page_height()}; }

void RunFrames(std::function<void()> frame) {
    Frame() = std::move(frame);
    // 0 frames a second: the browser's animation frames, paced by the display.
    emscripten_set_main_loop(RunFrame, 0, 1);
    __builtin_unreachable();
}

void PersistSaves() { ws_persist_saves(); }

void ReportStarted() { ws_report_started(); }

void ReportFailure(const char* message) { ws_report_failure(message); }

}  // namespace ws::web
