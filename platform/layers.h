// The 32 object layers by name. The names come from content/layers.json; until that is
// loaded only the engine's own layers are named (Default, TransparentFX, Ignore Raycast,
// Water, UI). The table is process-wide configuration, read at start-up.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace ws::Layers {

inline constexpr int kCount = 32;
inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;

// The layer with this name, or -1 when no layer has it.
int NameToLayer(std::string_view name);
// The layer's name; empty for an unnamed layer or an index outside 0..31.
std::string LayerToName(int layer);
// The layers with these names; a name no layer has adds nothing.
LayerMask GetMask(std::initializer_list<std::string_view> names);

// Whether colliders on these two layers collide with each other (they do unless the table
// says otherwise). Queries see every layer their mask names, whatever this says.
bool Meet(int a, int b);

// Reads the table from a JSON file {"layers": [32 names, "" for unnamed], "ignore":
// [[name, name], ...]}; the optional "ignore" lists the pairs of layers whose colliders pass
// through each other. On an error the table is left as it was and `error` names the file
// and the place.
bool Load(const std::string& path, std::string* error = nullptr);
// The same from JSON text; `source` names it in error messages.
bool Parse(std::string_view json, const std::string& source, std::string* error = nullptr);

}  // namespace ws::Layers
