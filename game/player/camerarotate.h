// The vertical half of looking: tilts the camera up and down with "Mouse Y", slower while
// "Aim" is held, with a slight idle sway, an optional kick-back that builds up and returns
// by itself, and easing towards the wanted pitch. Shots and damage kick the view up by
// adding to `rotationY`. Escape releases and recaptures the cursor.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

class camerarotate : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<camerarotate>& t);

    static constexpr float kIdleSway = 0.01f;

    float sensitivityY = 6;  // degrees per unit of "Mouse Y", this frame
    float normalSens = 6;
    float aimSens = 2;
    float minimumY = -70;
    float maximumY = 70;
    float rotationY = 0;  // wanted pitch; positive looks up
    float idleSway = kIdleSway;
    bool stop = false;  // cursor released
    float offsetY = 0;
    float totalOffsetY = 0;
    float maxKickback = 0;
    float resetSpeed = 1;
    float resetDelay = 0;
    float smoothFactor = 2;
    ws::Quaternion originalRotation;
    ws::Quaternion tRotation;

    inline static ws::Ref<camerarotate> instance;

    // Degrees the view rises per unit of kick. A kick is a single event, so it is the same
    // whatever the frame rate: scaled by the frame time, a slow frame (a third of a second on
    // a weak machine) threw the view up 33 degrees a shot instead of under two.
    static constexpr float kKickPerRecoil = 20.0f / 60.0f;

    // A view kick: shared by damage (by message) and the weapons.
    void dorecoil(float recoil) { rotationY += recoil * kKickPerRecoil; }
    static float ClampAngle(float angle, float min, float max);

    void Awake() override;
    void Start() override;
    void Update() override;
};
