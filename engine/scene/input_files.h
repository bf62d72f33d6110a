// The bindings table of the input module, read from content/input.json. The JSON and its
// error vocabulary are this module's, so a bad binding is reported like a bad scene: file,
// entry, what is wrong.
//
//   {"mouse":   {"sensitivity": 1},
//    "gamepad": {"lookDeadZone": 0.15, "lookCurve": 2, "lookSpeed": 35,
//                "moveDeadZone": 0.25, "triggerDeadZone": 0.05},
//    "touch":   {"lookFrom": 0.4, "lookScale": 0.03},
//    "bindings": [{"key": "Space", "button": "Jump"},
//                 {"key": "A", "axis": "Horizontal", "value": -1},
//                 {"mouse": "x", "axis": "Mouse X", "scale": 0.05},
//                 {"pad": "rightx", "axis": "Mouse X", "look": true},
//                 {"pad": "righttrigger", "button": "Fire1", "threshold": 0.5},
//                 {"pad": "start", "keyQuery": "Escape"}]}
//
// An entry names one input ("key": the window's key name; "mouse": left, right, middle, x,
// y, wheel; "pad": a controller button or axis by SDL's names) and one target ("axis",
// "button" or "keyQuery": Escape or Q). A held key gives its axis "value" (-1..1); an
// analogue input gives its reading times "scale"; a controller axis holds a button beyond
// "threshold"; "look" marks a stick's look axis (dead zone, curve, speed per second). The
// settings sections are optional; their defaults are those of InputBindings.
#pragma once

#include <string>

#include "engine/input/input_bindings.h"

namespace ws {

// Reads `relPath` (normally "input.json") under the content folder. On failure returns
// false and sets `error` to "<file>: <json path>: <what>"; `out` is left alone.
bool LoadInputBindings(const std::string& contentRoot, InputBindings* out, std::string* error,
                       const std::string& relPath = "input.json");

}  // namespace ws
