// Weapon sway: while the view is being dragged (pointer button 0 held, or the first touch
// moving) the guns lag behind the turn and spring back, on a damped spring per channel.
// Otherwise they rest where they are.
#pragma once

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/math.h"

class gunSpring : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<gunSpring>& t);

    static constexpr float kLimit = 0.6f;
    static constexpr float kDamping = 0.8f;
    static constexpr float kStiffnessY = 1.1f, kStiffnessX = 1.8f;

    ws::Ref<ws::Transform> yrotator, xrotator;
    float rotateamount = 10;
    float speed = 1;
    float VelocityThreshold = 0.01f;
    float PositionThreshold = 0.01f;
    ws::Vector3 startRotation, wantedRotation;
    float curY = 0, curX = 0, oldY = 0, oldX = 0;
    float yposition = 0, xposition = 0, velocityY = 0, velocityX = 0;
    float y = 0, x = 0;

    void Start() override;
    void Update() override;

    // Whether the view is being dragged this frame.
    static bool Dragging();
};
