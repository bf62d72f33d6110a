// A gun case: when the player reaches it, the gun it holds joins the inventory (it can then
// be chosen on the weapon wheel), with the pick-up sound, and the case is gone.
#pragma once

#include "game/props/Pickup.h"

class TriggerWeapon : public Pickup {
public:
    static void Reflect(ws::TypeBuilder<TriggerWeapon>& t);

    int weaponNumber = 0;

protected:
    bool Give(weaponselector& inv) override;
};
