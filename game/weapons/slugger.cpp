/*
 * Reflects slugger as a plain ProjectileLauncher, with no fields of its own.
 */
#include "game/weapons/slugger.h"

void slugger::Reflect(ws::TypeBuilder<slugger>& t) {
    ProjectileLauncher::EnsureReflected();
    t.base<ProjectileLauncher>();
}
