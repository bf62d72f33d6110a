// A box of cartridges: when the player reaches it, it adds its ammunition to one weapon's
// reserve, once, with the pick-up sound, and is gone.
#pragma once

#include "game/props/Pickup.h"

class TriggerClip : public Pickup {
public:
    static void Reflect(ws::TypeBuilder<TriggerClip>& t);

    static constexpr int kInHand = -1;

    int weaponNumber = 0;  // kInHand: whichever gun is in the hand when it is picked up
    int ammo = 0;

protected:
    bool Give(weaponselector& inv) override;
};
