#include "game/props/Pickup.h"

#include "game/player/weaponselector.h"

namespace props {

weaponselector* FindInventory(ws::GameObject* player) {
    if (!player) player = ws::GameObject::Find("playerController");
    return player ? player->GetComponent<weaponselector>() : nullptr;
}

weaponselector* PlayerInventory(ws::Collider* other) {
    if (!other) return nullptr;
    ws::GameObject* go = other->gameObject();
    if (!go->CompareTag("Player"))
        if (ws::Rigidbody* body = other->attachedRigidbody()) go = body->gameObject();
    if (!go->CompareTag("Player")) return nullptr;
    return go->GetComponent<weaponselector>();
}

}  // namespace props
