/*
 * Turns mouse movement, kicks and sway into one wanted pitch, `rotationY`, and eases the camera
 * towards it. Update handles the cursor first, picks the sensitivity, adds input, limits the
 * angle, applies kick-back and sway, and only then rotates. Kicks through dorecoil land straight
 * in `rotationY` and are limited by the next Update.
 */
#include "game/player/camerarotate.h"

#include <cmath>

#include "game/player/LookCommon.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/transform.h"

void camerarotate::Reflect(ws::TypeBuilder<camerarotate>& t) {
    t.field("sensitivityY", &camerarotate::sensitivityY)
        .field("normalSens", &camerarotate::normalSens)
        .field("aimSens", &camerarotate::aimSens)
        .field("minimumY", &camerarotate::minimumY)
        .field("maximumY", &camerarotate::maximumY)
        .field("rotationY", &camerarotate::rotationY)
        .field("idleSway", &camerarotate::idleSway)
        .field("stop", &camerarotate::stop)
        .field("offsetY", &camerarotate::offsetY)
        .field("totalOffsetY", &camerarotate::totalOffsetY)
        .field("maxKickback", &camerarotate::maxKickback)
        .field("resetSpeed", &camerarotate::resetSpeed)
        .field("resetDelay", &camerarotate::resetDelay)
        .field("smoothFactor", &camerarotate::smoothFactor)
        .operation("dorecoil", &camerarotate::dorecoil);
}

// Takes off or adds one full turn at most before limiting: 370 becomes 10 and -400 becomes -40.
float camerarotate::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return ws::Mathf::Clamp(angle, min, max);
}

void camerarotate::Awake() { instance = this; }

// The pitch is applied on top of this rotation, so it has to be stored before the first Update.
void camerarotate::Start() { originalRotation = transform()->localRotation(); }

void camerarotate::Update() {
    const float dt = ws::Time::deltaTime();
    LookCommon::UpdateCursor(stop);

    // Both values are overwritten on each frame; a lasting change belongs in `normalSens` or
    // `aimSens`.
    if (LookCommon::Aiming()) {
        sensitivityY = aimSens;
        idleSway = 0;
    } else {
        sensitivityY = normalSens;
        idleSway = kIdleSway;
    }
    const float look = ws::Input::GetAxis("Mouse Y") * sensitivityY;
    rotationY += look;

    // The part of the kick returned this frame, at most what is still owed, and nothing while
    // `resetDelay` runs.
    float r = ws::Mathf::Clamp(resetSpeed * dt, 0.0f, totalOffsetY);
    if (resetDelay > 0) {
        resetDelay = std::fmax(0.0f, resetDelay - dt);
        r = 0;
    }
    // With the default `maxKickback` of 0 this branch is not taken, and the built-up kick stays
    // off.
    if (totalOffsetY < maxKickback) {
        totalOffsetY += offsetY;
    } else {
        offsetY = 0;
        resetDelay *= 0.5f;
    }
    // The limit comes before kick and sway, so those can pass it slightly until the next frame.
    rotationY = ClampAngle(rotationY, minimumY, maximumY) + offsetY - r;
    // Pulling down against the kick uses up what was still to be returned.
    if (look < 0) totalOffsetY += look;
    rotationY += std::sin(ws::Time::time()) * idleSway;
    totalOffsetY = std::fmax(0.0f, totalOffsetY - r);

    tRotation = originalRotation * ws::Quaternion::AngleAxis(rotationY, ws::Vector3::left());
    ws::Transform* tr = transform();
    // Kick speeds up the easing. With `smoothFactor` 2 and a frame of 0.02 s, the step is 0.25 of
    // the way at rest and 0.5 once `totalOffsetY` reaches 1.
    const float k = ws::Mathf::Clamp(totalOffsetY * smoothFactor, 1.0f, smoothFactor);
    const ws::Quaternion eased =
        ws::Quaternion::Slerp(tr->localRotation(), tRotation, k * dt * 25 / smoothFactor);
    // Only the pitch comes from the easing; yaw and roll stay the body's business.
    const ws::Vector3 current = tr->localEulerAngles();
    tr->SetLocalEulerAngles({eased.eulerAngles().x, current.y, current.z});
}
