/*
 * Adds one grenade with no upper limit, so giving never fails.
 */
#include "game/props/grenadepickup.h"

#include "game/player/weaponselector.h"

bool grenadepickup::Give(weaponselector& inv) {
    inv.grenade += 1;
    return true;
}
