// The slug launcher: a heavy single-shot gun that fires a slug from the muzzle (a
// projectile that drops over distance and scores what it hits) and ejects the spent case.
#pragma once

#include "game/weapons/ProjectileLauncher.h"

class slugger : public ProjectileLauncher {
public:
    static void Reflect(ws::TypeBuilder<slugger>& t);
};
