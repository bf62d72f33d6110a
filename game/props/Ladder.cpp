/*
 * Feeds the player's movement component while its collider stays in the trigger: each stay call
 * rewrites the climb data from the body's current height, and the exit call clears only
 * climbladder, leaving the other values as last written. Start must have run, as it fixes the
 * direction and rotation handed over.
 */
#include "game/props/Ladder.h"

#include "game/player/playercontroller.h"
#include "platform/transform.h"

namespace {
// Null unless the collider's own object is tagged "Player" and carries the movement component; an
// attached body is not consulted.
playercontroller* Body(ws::Collider* c) {
    if (!c) return nullptr;
    ws::GameObject* go = c->gameObject();
    if (!go->CompareTag("Player")) return nullptr;
    return go->GetComponent<playercontroller>();
}
}  // namespace

void Ladder::Reflect(ws::TypeBuilder<Ladder>& t) {
    t.field("ladderTop", &Ladder::ladderTop).field("ladderBottom", &Ladder::ladderBottom);
}

void Ladder::Start() {
    myrotation = transform()->rotation();
    if (ladderTop && ladderBottom)
        direction = (ladderTop->position() - ladderBottom->position()).normalized();
}

ws::Vector3 Ladder::PointAtHeight(float y) const {
    if (!ladderTop || !ladderBottom) return transform()->position();
    const ws::Vector3 bottom = ladderBottom->position(), top = ladderTop->position();
    const float rise = top.y - bottom.y;
    // Ends at equal height would divide by zero, so they yield the bottom. With ends at 1 and 5,
    // height 2 gives t = 0.25, and height 7 is clamped to 1, the top.
    const float t = rise == 0 ? 0 : ws::Mathf::Clamp01((y - bottom.y) / rise);
    return ws::Vector3::Lerp(bottom, top, t);
}

void Ladder::OnTriggerStay(ws::Collider* other) {
    playercontroller* body = Body(other);
    if (!body) return;
    ControllerY = body->transform()->position().y;
    wantedLadderposition = PointAtHeight(ControllerY);
    body->climbdirection = direction;
    body->climbladder = true;
    body->ladderposition = wantedLadderposition;
    body->ladderforward = -transform()->forward();
    body->ladderRotation = myrotation;
}

void Ladder::OnTriggerExit(ws::Collider* other) {
    if (playercontroller* body = Body(other)) body->climbladder = false;
}
