#include "game/props/TriggerWeapon.h"

#include "game/player/weaponselector.h"

void TriggerWeapon::Reflect(ws::TypeBuilder<TriggerWeapon>& t) {
    ReflectPickup(t);
    t.field("weaponNumber", &TriggerWeapon::weaponNumber);
}

bool TriggerWeapon::Give(weaponselector& inv) {
    // A case for a gun the inventory does not list stays where it is.
    if (weaponNumber < 0 || weaponNumber >= static_cast<int>(inv.HaveWeapons.size())) return false;
    inv.HaveWeapons[static_cast<size_t>(weaponNumber)] = 1;
    return true;
}
