// Play scripts (--script FILE): parsing, and the timed inputs a script schedules.
#include "engine/input/scripted_input.h"
#include "engine/scene/script_file.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = ws::ParsePlayScript(wsfuzz::AsText(data, size), "fuzz.json", error);
    if (!script) {
        if (error.empty()) abort();  // a rejection always says why
        return 0;
    }
    ws::ScriptedInput input;
    // Feeds the parsed steps to a real input source, so odd names, times and spans from the script
    // reach the scheduler too.
    for (const ws::PlayStep& s : script->steps) {
        using Kind = ws::PlayStep::Kind;
        if (s.kind == Kind::Hold) input.HoldButton(s.name, s.at, s.span);
        if (s.kind == Kind::Press) input.PressButton(s.name, s.at);
        if (s.kind == Kind::Axis) input.SetAxis(s.name, s.value, s.at, s.span);
    }
    // Times only move forward, as in a run; the jump to 1e9 polls far beyond the usual length of a
    // script.
    for (double now : {0.0, 0.5, 1.0, 2.0, 1e9}) {
        ws::InputFrame frame;
        input.Poll(frame, now);
    }
    return 0;
}
