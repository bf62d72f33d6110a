/*
 * Registers the rocket launcher's own fields on top of the shared launcher ones.
 */
#include "game/weapons/RPG.h"

void RPG::Reflect(ws::TypeBuilder<RPG>& t) {
    ProjectileLauncher::EnsureReflected();
    t.base<ProjectileLauncher>()
        .field("ammoToReload", &RPG::ammoToReload)
        .field("rocket", &RPG::rocket);
}
