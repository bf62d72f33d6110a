/*
 * Reflects the rifle's fields and works the bolt after a shot.
 */
#include "game/weapons/sniper.h"

void sniper::Reflect(ws::TypeBuilder<sniper>& t) {
    FirearmScript::EnsureReflected();
    t.base<FirearmScript>()
        .field("ejectshellAnim", &sniper::ejectshellAnim)
        .field("boltSound", &sniper::boltSound)
        .field("ammoToReload", &sniper::ammoToReload);
}

void sniper::AfterShot() {
    // No bolt cycle follows the shot that empties the magazine.
    if (currentammo > 0) StartRoutine(CycleRoutine(ejectshellAnim, boltSound));
}
