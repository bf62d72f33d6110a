/*
 * Polls the hit points each frame, so a blow only lowers a number and the break itself runs later,
 * from Update.
 */
#include "game/props/Breakage.h"

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/transform.h"

void Breakage::Update() {
    if (broken_ || hitpoints > 0) return;
    broken_ = true;
    const ws::Vector3 at = transform()->position();
    if (ws::GameObject* pieces = spawnobject.get()) ws::Instantiate(pieces, at, transform()->rotation());
    AlsoLeave(at);
    // Only a collider whose own object carries the Rigidbody is pushed; one on a child object is
    // passed over.
    for (ws::Collider* c : ws::Physics::OverlapSphere(at, radius))
        if (auto* body = c->gameObject()->GetComponent<ws::Rigidbody>())
            body->AddExplosionForce(power, at, radius, props::kBreakUpwardsModifier);
    ws::Log::Info(gameObject()->name() + " broke");
    ws::Destroy(gameObject());
}
