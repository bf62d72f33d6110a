// A gun case: when the player reaches it, the gun it holds joins the inventory (it can then
// be chosen on the weapon wheel), with the pick-up sound, and the case is gone. The inventory
// is found as a box of cartridges finds it.
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/physics.h"

class weaponselector;

class TriggerWeapon : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<TriggerWeapon>& t);

    int weaponNumber = 0;
    ws::Ref<weaponselector> inventory;
    ws::Ref<ws::GameObject> player;

    void Start() override;
    void OnTriggerEnter(ws::Collider* other) override;

private:
    bool taken_ = false;
};
