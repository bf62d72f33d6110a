// Builds the engine the executable runs: picks the backends (headless or windowed, the
// preferences store, audio output), adds every module and registers every component type.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/input/input_bindings.h"

namespace ws {
class SceneFiles;
class InputSystem;
class ScriptedInput;
class AdSystem;
}

namespace wsapp {

struct Game {
    Game() = default;
    explicit Game(std::unique_ptr<ws::Engine> e) : engine(std::move(e)) {}
    std::unique_ptr<ws::Engine> engine;
    ws::SceneFiles* scenes = nullptr;
    ws::InputSystem* input = nullptr;
    ws::ScriptedInput* script = nullptr;  // what --script and the bot drive
    ws::AdSystem* ads = nullptr;          // the test ad network
    ws::InputBindings bindings;           // content/input.json
};

// Null, with a message for the user, when something the game needs is missing.
std::unique_ptr<Game> MakeGame(const Options& o, std::string& error);

// Registers every component type of the engine and the game.
void RegisterAllTypes();

// Adds every engine module to game.engine (input, UI events, physics, animation, audio,
// effects, scene files from `contentRoot`, the test ad network). Tests use it to run real
// content.
bool AddModules(Game& game, const std::string& contentRoot, std::string& error);

// When the program started, on the steady clock: main() asks first, so it is the moment main
// began (start-up figures are measured from it).
std::chrono::steady_clock::time_point ProgramStarted();

// Reads the content's level table on its own, before any window or engine is made, so that a
// bad row stops the start with its file, row and value.
bool CheckLevelTable(std::string& error);

}  // namespace wsapp
