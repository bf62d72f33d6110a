/*
 * Runs the shared pick-up sequence: Start settles which inventory to fill, and a trigger entry by
 * the player hands it to the derived class's Give, whose answer decides whether the sound plays
 * and the object goes.
 */
#include "game/props/Pickup.h"

#include "game/player/weaponselector.h"

namespace {
// The inventory of what entered, when it is the player (the collider's object or its
// body's, tagged "Player").
weaponselector* PlayerInventory(ws::Collider* other) {
    if (!other) return nullptr;
    ws::GameObject* go = other->gameObject();
    if (!go->CompareTag("Player"))
        if (ws::Rigidbody* body = other->attachedRigidbody()) go = body->gameObject();
    if (!go->CompareTag("Player")) return nullptr;
    return go->GetComponent<weaponselector>();
}
}  // namespace

void Pickup::Start() {
    ws::GameObject* holder = player ? player.get() : ws::GameObject::Find("playerController");
    inventory = holder ? holder->GetComponent<weaponselector>() : nullptr;
}

void Pickup::OnTriggerEnter(ws::Collider* other) {
    if (taken_) return;
    weaponselector* reached = PlayerInventory(other);
    if (!reached) return;
    weaponselector* inv = inventory ? inventory.get() : reached;
    // A refusal leaves taken_ unset, so the same pickup can be tried again on the next entry.
    if (!Give(*inv)) return;
    taken_ = true;
    inv->playSwithSound();
    ws::Destroy(gameObject());
}
