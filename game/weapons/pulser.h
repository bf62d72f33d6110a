// The pulser: an energy gun whose every shot sends a glowing pulse from the muzzle, which
// bursts on the first thing it touches.
#pragma once

#include "game/weapons/ProjectileLauncher.h"

class pulser : public ProjectileLauncher {
public:
    static void Reflect(ws::TypeBuilder<pulser>& t);
};
