// What the three pickups share: finding the weapon inventory they fill, and taking
// themselves away after the one pickup they give.
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/physics.h"

class weaponselector;

namespace props {

// The inventory on `player`, else on the object named "playerController"; null when
// neither has one.
weaponselector* FindInventory(ws::GameObject* player);
// The inventory of what entered a pickup, when it is the player: the object tagged
// "Player" (the collider's or its body's).
weaponselector* PlayerInventory(ws::Collider* other);

}  // namespace props
