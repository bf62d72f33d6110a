// What the three pickups share: finding the weapon inventory they fill, giving once when
// the player reaches them, with the pick-up sound, and then taking themselves away.
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/physics.h"

class weaponselector;

class Pickup : public ws::Component {
public:
    // The inventory on `player`, else on the object named "playerController", found at
    // start. When neither is there, the inventory of the player who reaches it.
    ws::Ref<weaponselector> inventory;
    ws::Ref<ws::GameObject> player;

    void Start() override;
    void OnTriggerEnter(ws::Collider* other) override;

protected:
    template <typename T>
    static void ReflectPickup(ws::TypeBuilder<T>& t) {
        t.field("player", static_cast<ws::Ref<ws::GameObject> T::*>(&Pickup::player));
    }
    // Fills the inventory; false when this pickup has nothing for it (it then stays).
    virtual bool Give(weaponselector& inv) = 0;

private:
    bool taken_ = false;  // its removal waits for the end of the frame
};
