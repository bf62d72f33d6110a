#include "game/props/grenadepickup.h"

#include "game/player/weaponselector.h"
#include "game/props/Pickup.h"

void grenadepickup::Reflect(ws::TypeBuilder<grenadepickup>& t) {
    t.field("player", &grenadepickup::player);
}

void grenadepickup::Start() { inventory = props::FindInventory(player.get()); }

void grenadepickup::OnTriggerEnter(ws::Collider* other) {
    if (taken_) return;
    weaponselector* reached = props::PlayerInventory(other);
    if (!reached) return;
    weaponselector* inv = inventory ? inventory.get() : reached;
    taken_ = true;
    inv->grenade += 1;
    inv->playSwithSound();
    ws::Destroy(gameObject());
}
