// A grenade lying about: when the player reaches it, the inventory holds one more, with the
// pick-up sound, and it is gone.
#pragma once

#include "game/props/Pickup.h"

class grenadepickup : public Pickup {
public:
    static void Reflect(ws::TypeBuilder<grenadepickup>& t) { ReflectPickup(t); }

protected:
    bool Give(weaponselector& inv) override;
};
