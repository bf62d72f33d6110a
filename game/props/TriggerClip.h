// A box of cartridges: when the player reaches it, it adds its ammunition to one weapon's
// reserve, once, with the pick-up sound, and is gone. The inventory is the one on `player`
// (else on "playerController"), or, when neither is there, the player's who reached it.
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/physics.h"

class weaponselector;

class TriggerClip : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<TriggerClip>& t);

    static constexpr int kInHand = -1;

    int weaponNumber = 0;  // kInHand: whichever gun is in the hand when it is picked up
    int ammo = 0;
    ws::Ref<weaponselector> inventory;
    ws::Ref<ws::GameObject> player;

    void Start() override;
    void OnTriggerEnter(ws::Collider* other) override;

private:
    bool taken_ = false;
};
