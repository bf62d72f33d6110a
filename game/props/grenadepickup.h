// A grenade lying about: when the player reaches it, the inventory holds one more, with the
// pick-up sound, and it is gone. The inventory is found as a box of cartridges finds it.
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/physics.h"

class weaponselector;

class grenadepickup : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<grenadepickup>& t);

    ws::Ref<weaponselector> inventory;
    ws::Ref<ws::GameObject> player;

    void Start() override;
    void OnTriggerEnter(ws::Collider* other) override;

private:
    bool taken_ = false;
};
