// The practice range's own legs for the player (in the levels the hunter stands still):
// walks the body with the movement axes at the movement component's speed, under gravity,
// and climbs a ladder the body is on ("Vertical" up or down its line, held to the ladder).
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/math.h"
#include "platform/physics.h"

class playercontroller;

class rangewalker : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<rangewalker>& t);

    float climbSpeed = 2.5f;
    float gravity = 20;
    float hold = 8;  // how firmly a climber is drawn to the ladder's line, per second

    void Awake() override;
    void Update() override;

private:
    ws::Ref<ws::CharacterController> controller_;
    ws::Ref<playercontroller> body_;
    float fall_ = 0;
};
