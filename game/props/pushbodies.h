// On the player: walking into a loose crate or barrel shoves it along the way the body
// walks (never down into the ground, never up off it).
#pragma once

#include "platform/component.h"
#include "platform/physics.h"

class pushbodies : public ws::Component, public ws::ControllerColliderHitReceiver {
public:
    static void Reflect(ws::TypeBuilder<pushbodies>& t);

    static constexpr float kSteepestPush = -0.3f;  // move direction's y; below it: standing on it

    float pushPower = 2;

    void OnControllerColliderHit(const ws::ControllerColliderHit& hit) override;
};
