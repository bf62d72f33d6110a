/*
 * Registers the crossbow's two own fields on top of those of ProjectileLauncher.
 */
#include "game/weapons/crossbow.h"

void crossbow::Reflect(ws::TypeBuilder<crossbow>& t) {
    ProjectileLauncher::EnsureReflected();
    t.base<ProjectileLauncher>()
        .field("ammoToReload", &crossbow::ammoToReload)
        .field("arrow", &crossbow::arrow);
}
