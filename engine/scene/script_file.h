// Play scripts: the JSON files that drive a headless run through the game's inputs
// ({"steps": [{"at": 1.0, "hold": "Fire1", "for": 0.5}, ...]}). Reading one checks every
// step and yields plain data; what the steps do is up to the player of the script.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

struct PlayStep {
    enum class Kind {
        Hold,   // a virtual button held for `span` seconds
        Press,  // a virtual button held for one frame
        Axis,   // a virtual axis set to `value` for `span` seconds
        Key,    // a key ("Escape", "Q") pressed for one frame
        Click,  // a press and release at the centre of the UI object at path `name`
        Aim,    // follow the nearest object matching `aim`; no target: stop following
        Bot,    // the autopilot takes over (`on`) or lets go
    };
    struct Target {
        std::string tag, name;   // exactly one is set
        std::optional<bool> red;  // birds only: red or normal ones; unset: either
    };

    int index = 0;    // position in the file's "steps", for messages
    double at = 0;    // unscaled seconds since the start of the run
    Kind kind = Kind::Press;
    std::string name;  // button, axis, key or UI path
    double span = 0;   // Hold, Axis
    float value = 0;   // Axis
    std::optional<Target> aim;  // Aim; unset for "aim": null
    bool on = true;             // Bot
};

struct PlayScript {
    std::vector<PlayStep> steps;  // in file order
};

// Parses a script's text. On a fault returns nullopt with `error` naming the step's index
// and what is wrong with it (or where the JSON itself breaks). `source` names the text in
// messages.
std::optional<PlayScript> ParsePlayScript(std::string_view text, std::string_view source,
                                          std::string& error);
// Reads and parses a script file of at most kMaxScriptBytes.
inline constexpr size_t kMaxScriptBytes = size_t{16} << 20;
std::optional<PlayScript> ReadPlayScript(const std::string& path, std::string& error);

}  // namespace ws
