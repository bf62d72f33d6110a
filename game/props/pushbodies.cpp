/*
 * Sets a touched body's velocity outright from the horizontal move direction, so repeated contacts
 * do not add up.
 */
#include "game/props/pushbodies.h"

void pushbodies::Reflect(ws::TypeBuilder<pushbodies>& t) {
    t.field("pushPower", &pushbodies::pushPower);
}

void pushbodies::OnControllerColliderHit(const ws::ControllerColliderHit& hit) {
    ws::Rigidbody* body = hit.rigidbody;
    // A move direction with y of -0.5 is steeper than the limit and pushes nothing.
    if (!body || body->isKinematic || hit.moveDirection.y < kSteepestPush) return;
    body->SetVelocity(ws::Vector3(hit.moveDirection.x, 0, hit.moveDirection.z) * pushPower);
}
