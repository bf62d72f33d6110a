#include "game/props/TriggerWeapon.h"

#include "game/player/weaponselector.h"
#include "game/props/Pickup.h"

void TriggerWeapon::Reflect(ws::TypeBuilder<TriggerWeapon>& t) {
    t.field("weaponNumber", &TriggerWeapon::weaponNumber).field("player", &TriggerWeapon::player);
}

void TriggerWeapon::Start() { inventory = props::FindInventory(player.get()); }

void TriggerWeapon::OnTriggerEnter(ws::Collider* other) {
    if (taken_) return;
    weaponselector* reached = props::PlayerInventory(other);
    if (!reached) return;
    weaponselector* inv = inventory ? inventory.get() : reached;
    // A case for a gun the inventory does not list stays where it is.
    if (weaponNumber < 0 || weaponNumber >= static_cast<int>(inv->HaveWeapons.size())) return;
    taken_ = true;
    inv->HaveWeapons[static_cast<size_t>(weaponNumber)] = 1;
    inv->playSwithSound();
    ws::Destroy(gameObject());
}
