// The horizontal half of looking: turns the player's body left and right with "Mouse X",
// slower while "Aim" is held, with an optional sideways kick-back, easing towards the
// wanted yaw. On a ladder the body faces the ladder instead, and turning starts again from
// there afterwards.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

class playerrotate : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<playerrotate>& t);

    float sensitivityX = 6;
    float normalSens = 6;
    float aimSens = 2;
    float minimumX = -360;
    float maximumX = 360;
    float rotationX = 0;  // wanted yaw, accumulated
    bool stop = false;
    float offsetX = 0;
    float totalOffsetX = 0;
    float maxKickback = 0;
    float resetSpeed = 1;
    float resetDelay = 0;
    float smoothFactor = 2;
    ws::Quaternion originalRotation;
    ws::Quaternion tRotation;
    // Written by the movement component while the body is on a ladder.
    bool climbing = false;
    ws::Vector3 ladderforward;
    ws::Quaternion ladderrotation;

    inline static ws::Ref<playerrotate> instance;

    static float ClampAngle(float angle, float min, float max);

    void Awake() override;
    void Start() override;
    void Update() override;
};
