/*
 * Moves the character controller once a frame, either along a ladder or across the ground. The
 * ladder's line and the walking speed come from the movement component, the axes from input, and
 * the fall speed is carried from frame to frame.
 */
#include "game/props/rangewalker.h"

#include "game/player/playercontroller.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/transform.h"

void rangewalker::Reflect(ws::TypeBuilder<rangewalker>& t) {
    t.field("climbSpeed", &rangewalker::climbSpeed)
        .field("gravity", &rangewalker::gravity)
        .field("hold", &rangewalker::hold);
}

void rangewalker::Awake() {
    controller_ = GetComponent<ws::CharacterController>();
    body_ = GetComponent<playercontroller>();
}

void rangewalker::Update() {
    ws::CharacterController* cc = controller_.get();
    playercontroller* body = body_.get();
    if (!cc || !body) return;
    const float dt = ws::Time::deltaTime();
    const float h = ws::Input::GetAxis("Horizontal"), v = ws::Input::GetAxis("Vertical");
    const bool grounded = cc->isGrounded();
    ws::Transform* self = transform();

    // On a ladder, up goes up its line; down goes down it until the feet are on the ground.
    if (body->climbladder && (v > 0 || !grounded)) {
        // Leaving the ladder in the air then starts a fresh fall instead of resuming an old one.
        fall_ = 0;
        ws::Vector3 toLine = body->ladderposition - self->position();
        toLine.y = 0;
        // The pull closes a clamped share of the horizontal gap, so it cannot overshoot the line:
        // hold 8 at dt 0.02 closes 0.16 of it.
        cc->Move(body->climbdirection * (v * climbSpeed * dt) + toLine * ws::Mathf::Clamp01(hold * dt));
        return;
    }
    ws::Vector3 flatForward = self->forward(), flatRight = self->right();
    flatForward.y = flatRight.y = 0;
    ws::Vector3 walk = flatForward.normalized() * v + flatRight.normalized() * h;
    // Forward and right together have length 1.41 and are cut to 1; shorter input is kept, so a
    // half-pushed stick walks slower.
    if (walk.sqrMagnitude() > 1) walk = walk.normalized();
    fall_ = grounded ? 1 : fall_ + gravity * dt;  // a little down keeps the feet on slopes
    cc->Move(walk * (body->speed * dt) + ws::Vector3(0, -fall_ * dt, 0));
}
