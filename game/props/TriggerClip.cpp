#include "game/props/TriggerClip.h"

#include "game/player/weaponselector.h"

void TriggerClip::Reflect(ws::TypeBuilder<TriggerClip>& t) {
    ReflectPickup(t);
    t.field("weaponNumber", &TriggerClip::weaponNumber).field("ammo", &TriggerClip::ammo);
}

bool TriggerClip::Give(weaponselector& inv) {
    // A box for a gun the inventory does not list stays where it is.
    const int gun = weaponNumber == kInHand ? inv.previousWeapon : weaponNumber;
    if (gun < 0 || gun >= static_cast<int>(inv.WeaponsAmmo.size())) return false;
    inv.PickAmmo(gun, ammo);
    return true;
}
