// --script FILE: a play script, read and checked before the run starts, then handed to the
// inputs: timed buttons, axes and keys to the scripted input, and the steps that need the
// scene at their moment (clicks, aims, the bot) to the autopilot.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/script_file.h"

namespace ws {
class ScriptedInput;
}

namespace wsapp {

class Autopilot;

// Reads the file and checks that every button, axis and key it names is one the game reads.
// On a fault returns nullopt with `error` naming the step and what is wrong.
std::optional<ws::PlayScript> LoadScript(const std::string& path, std::string& error);

void ScheduleScript(const ws::PlayScript& script, ws::ScriptedInput& input, Autopilot& pilot);

}  // namespace wsapp
