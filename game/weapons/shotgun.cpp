/*
 * Supplies the pump after a shot and the clips for the shell-by-shell reload to the shared firearm
 * routines.
 */
#include "game/weapons/shotgun.h"

void shotgun::Reflect(ws::TypeBuilder<shotgun>& t) {
    FirearmScript::EnsureReflected();
    t.base<FirearmScript>()
        .field("pumpAnim", &shotgun::pumpAnim)
        .field("toreloadAnim", &shotgun::toreloadAnim)
        .field("reloadonceAnim", &shotgun::reloadonceAnim)
        .field("reloadlastAnim", &shotgun::reloadlastAnim)
        .field("pumpSound", &shotgun::pumpSound);
}

void shotgun::AfterShot() {
    // The shot that empties the gun is not followed by a pump.
    if (currentammo > 0) StartRoutine(CycleRoutine(pumpAnim, pumpSound));
}

void shotgun::reload() {
    if (!MayReload() || currentammo >= clipSize || ammo < 1) return;
    // The same clip serves every shell, so the place is ignored.
    StartRoutine(SingleLoadRoutine(
        toreloadAnim, [this](int) { return reloadonceAnim; }, reloadlastAnim, reloadSound));
}
