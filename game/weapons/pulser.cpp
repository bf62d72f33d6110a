/*
 * Reflects pulser as a plain ProjectileLauncher, with no fields of its own.
 */
#include "game/weapons/pulser.h"

void pulser::Reflect(ws::TypeBuilder<pulser>& t) {
    ProjectileLauncher::EnsureReflected();
    t.base<ProjectileLauncher>();
}
