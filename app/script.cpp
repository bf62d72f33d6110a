/*
 * Loads a play script and turns its steps into scheduled input. LoadScript refuses a script that
 * names an unknown button or axis, so such a mistake shows before the run. ScheduleScript then
 * hands over every step at once, each with its own time: buttons, axes and keys go to the scripted
 * input, while clicks, aiming and bot switches go to the autopilot.
 */
#include "app/script.h"

#include "app/autopilot.h"
#include "engine/input/input_bindings.h"
#include "engine/input/scripted_input.h"

namespace wsapp {

std::optional<ws::PlayScript> LoadScript(const std::string& path, std::string& error) {
    std::optional<ws::PlayScript> script = ws::ReadPlayScript(path, error);
    if (!script) return std::nullopt;
    for (const ws::PlayStep& s : script->steps) {
        using Kind = ws::PlayStep::Kind;
        // Stays null for a step that passes; otherwise it holds the words for the message, such
        // as: step 3 names "Jmp", which is not a button the game reads.
        const char* what = nullptr;
        if ((s.kind == Kind::Hold || s.kind == Kind::Press) && !ws::IsVirtualButton(s.name))
            what = "a button";
        else if (s.kind == Kind::Axis && !ws::IsVirtualAxis(s.name))
            what = "an axis";
        if (what) {
            error = path + ": step " + std::to_string(s.index) + " names \"" + s.name +
                    "\", which is not " + what + " the game reads";
            // One bad step rejects the whole script, and only the first is reported.
            return std::nullopt;
        }
    }
    return script;
}

void ScheduleScript(const ws::PlayScript& script, ws::ScriptedInput& input, Autopilot& pilot) {
    for (const ws::PlayStep& s : script.steps) {
        using Kind = ws::PlayStep::Kind;
        switch (s.kind) {
            case Kind::Hold:
                input.HoldButton(s.name, s.at, s.span);
                break;
            case Kind::Press:
                input.PressButton(s.name, s.at);
                break;
            case Kind::Axis:
                input.SetAxis(s.name, s.value, s.at, s.span);
                break;
            case Kind::Key:
                input.PressKey(*ws::KeyCodeNamed(s.name), s.at);
                break;
            case Kind::Click:
                pilot.Click(s.at, s.name, s.index);
                break;
            case Kind::Aim:
                pilot.Aim(s.at, s.aim);
                break;
            case Kind::Bot:
                pilot.Bot(s.at, s.on);
                break;
        }
    }
}

}  // namespace wsapp
