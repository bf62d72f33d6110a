/*
 * Lends the shared shot the muzzle, case ejector, sound and clip of the pistol whose turn it is,
 * then passes the turn on if a round was spent.
 */
#include "game/weapons/akimboShooter.h"

void akimboShooter::Reflect(ws::TypeBuilder<akimboShooter>& t) {
    FirearmScript::EnsureReflected();
    t.base<FirearmScript>()
        .field("leftmuzzle", &akimboShooter::leftmuzzle)
        .field("rightmuzzle", &akimboShooter::rightmuzzle)
        .field("leftshellPos", &akimboShooter::leftshellPos)
        .field("rightshellPos", &akimboShooter::rightshellPos)
        .field("leftfireSound", &akimboShooter::leftfireSound)
        .field("rightfireSound", &akimboShooter::rightfireSound)
        .field("leftfireAnim", &akimboShooter::leftfireAnim)
        .field("rightfireAnim", &akimboShooter::rightfireAnim)
        .field("fireleft", &akimboShooter::fireleft);
}

void akimboShooter::fire() {
    // The shared shot goes out of the side whose turn it is.
    muzzle = fireleft ? leftmuzzle : rightmuzzle;
    shellPos = fireleft ? leftshellPos : rightshellPos;
    fireSound = fireleft ? leftfireSound : rightfireSound;
    fireAnim = fireleft ? leftfireAnim : rightfireAnim;
    const int before = currentammo;
    FirearmScript::fire();
    // A call that spends no round leaves the turn with the same side; a count going from 7 to 6
    // hands it to the other pistol.
    if (currentammo < before) fireleft = !fireleft;
}
