/*
 * Starts the pump after a shot only while rounds remain, so the last one is followed by none.
 */
#include "game/weapons/blaster.h"

void blaster::Reflect(ws::TypeBuilder<blaster>& t) {
    FirearmScript::EnsureReflected();
    t.base<FirearmScript>()
        .field("pumpAnim", &blaster::pumpAnim)
        .field("pumpSound", &blaster::pumpSound);
}

void blaster::AfterShot() {
    if (currentammo > 0) StartRoutine(CycleRoutine(pumpAnim, pumpSound));
}
