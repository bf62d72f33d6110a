// A played level drawn offscreen at 1280x720 for the render benchmarks: the game's modules
// over a headless engine, a renderer on an offscreen context, and the level shown three
// seconds in (birds in the air, the dog out, the HUD up).
#pragma once

#include <memory>
#include <string>

#include "app/setup.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_files.h"
#include "engine/window/window.h"

namespace wsbench {

// One offscreen context for the process, shared by every stage of a benchmark program.
inline bool OpenContext(std::string* error) {
    static ws::Window& context = *new ws::Window;
    return context.isOpen() || context.OpenOffscreen(error);
}

struct LevelStage {
    wsapp::Game game{
        std::make_unique<ws::Engine>(ws::EngineConfig{.headless = true, .seed = 1, .dataDir = {}})};
    std::unique_ptr<ws::RenderSystem> renderer;
    std::string error;
    int shown = -1;

    bool Open() {
        if (!OpenContext(&error)) return false;
        wsapp::RegisterAllTypes();
        if (!wsapp::AddModules(game, ws::ContentRoot(WS_CONTENT_DIR), error)) return false;
        renderer = std::make_unique<ws::RenderSystem>(*game.engine);
        if (!renderer->Init(&error)) return false;
        renderer->SetOutput(1280, 720, true);
        return true;
    }
    bool Show(int level) {
        if (level == shown) return true;
        if (!game.engine->LoadSceneNow("Level" + std::to_string(level), &error)) return false;
        for (int i = 0; i < 180; ++i) game.engine->Step(1.0f / 60.0f);
        shown = level;
        return true;
    }
};

}  // namespace wsbench
