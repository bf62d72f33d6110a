#include "game/props/TriggerClip.h"

#include "game/player/weaponselector.h"
#include "game/props/Pickup.h"

void TriggerClip::Reflect(ws::TypeBuilder<TriggerClip>& t) {
    t.field("weaponNumber", &TriggerClip::weaponNumber)
        .field("ammo", &TriggerClip::ammo)
        .field("player", &TriggerClip::player);
}

void TriggerClip::Start() { inventory = props::FindInventory(player.get()); }

void TriggerClip::OnTriggerEnter(ws::Collider* other) {
    // Its removal waits for the end of the frame: a second touch before then gives nothing.
    if (taken_) return;
    weaponselector* reached = props::PlayerInventory(other);
    if (!reached) return;
    weaponselector* inv = inventory ? inventory.get() : reached;
    // A box for a gun the inventory does not list stays where it is.
    const int gun = weaponNumber == kInHand ? inv->previousWeapon : weaponNumber;
    if (gun < 0 || gun >= static_cast<int>(inv->WeaponsAmmo.size())) return;
    taken_ = true;
    inv->PickAmmo(gun, ammo);
    inv->playSwithSound();
    ws::Destroy(gameObject());
}
