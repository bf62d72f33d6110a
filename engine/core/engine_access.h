// The engine's side of the bookkeeping key: engine code passes ws::EngineOnly() to the
// bookkeeping calls of objects, components and physics parts. Game code cannot include this.
#pragma once

#include "platform/object.h"

namespace ws {

class EngineAccess {
public:
    static EngineKey Key() { return EngineKey(); }
};

inline EngineKey EngineOnly() { return EngineAccess::Key(); }

}  // namespace ws
