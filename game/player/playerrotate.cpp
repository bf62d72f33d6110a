/*
 * Gathers sideways mouse movement into a yaw and turns the body part of the way towards it each
 * frame. Start takes the rotation the body begins with as the zero of that yaw, so it has to run
 * before Update, which multiplies the two. Kick-back shares the yaw: Update adds a kick, keeps the
 * running total in totalOffsetX and takes it off again once resetDelay has run out. While climbing
 * is set, zero and yaw are both overwritten, which discards mouse movement made on the ladder.
 */
#include "game/player/playerrotate.h"

#include <cmath>

#include "game/player/LookCommon.h"
#include "game/player/camerarotate.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/transform.h"

void playerrotate::Reflect(ws::TypeBuilder<playerrotate>& t) {
    t.field("sensitivityX", &playerrotate::sensitivityX)
        .field("normalSens", &playerrotate::normalSens)
        .field("aimSens", &playerrotate::aimSens)
        .field("minimumX", &playerrotate::minimumX)
        .field("maximumX", &playerrotate::maximumX)
        .field("rotationX", &playerrotate::rotationX)
        .field("stop", &playerrotate::stop)
        .field("offsetX", &playerrotate::offsetX)
        .field("totalOffsetX", &playerrotate::totalOffsetX)
        .field("maxKickback", &playerrotate::maxKickback)
        .field("resetSpeed", &playerrotate::resetSpeed)
        .field("resetDelay", &playerrotate::resetDelay)
        .field("smoothFactor", &playerrotate::smoothFactor)
        .field("climbing", &playerrotate::climbing)
        .field("ladderforward", &playerrotate::ladderforward);
}

float playerrotate::ClampAngle(float angle, float min, float max) {
    return camerarotate::ClampAngle(angle, min, max);
}

void playerrotate::Awake() { instance = this; }

void playerrotate::Start() { originalRotation = transform()->localRotation(); }

void playerrotate::Update() {
    const float dt = ws::Time::deltaTime();
    LookCommon::UpdateCursor(stop);
    sensitivityX = LookCommon::Aiming() ? aimSens : normalSens;

    const float look = ws::Input::GetAxis("Mouse X") * sensitivityX;
    rotationX += look;

    // r is this frame's share of the recovery, capped by what is left: at resetSpeed 1 a 0.02 s
    // frame takes off 0.02, but only 0.01 if totalOffsetX is down to that.
    float r = totalOffsetX > 0 ? ws::Mathf::Clamp(resetSpeed * dt, 0.0f, totalOffsetX)
                               : ws::Mathf::Clamp(-resetSpeed * dt, totalOffsetX, 0.0f);
    if (resetDelay > 0) {
        resetDelay = std::fmax(0.0f, resetDelay - dt);
        r = 0;
    }
    // The sideways kick goes left or right at random.
    if (ws::Random::value() < 0.5f) offsetX = -offsetX;
    const bool building = (totalOffsetX >= 0 && totalOffsetX < maxKickback) ||
                          (totalOffsetX > -maxKickback && totalOffsetX <= 0);
    if (building)
        totalOffsetX += offsetX;
    else
        resetDelay *= 0.5f;
    // With the limits at +-360 the body turns without end: the clamp only wraps.
    rotationX = ClampAngle(rotationX, minimumX, maximumX) + offsetX - r;
    if (look < 0) totalOffsetX += look;
    totalOffsetX = std::fmax(0.0f, totalOffsetX - r);

    if (climbing) {
        tRotation = ws::Quaternion::LookRotation(ladderforward, ws::Vector3::up());
        ladderrotation = tRotation;
        originalRotation = tRotation;
        rotationX = 0;
    } else {
        tRotation = originalRotation * ws::Quaternion::AngleAxis(rotationX, ws::Vector3::up());
    }
    ws::Transform* tr = transform();
    // Without kick-back k is 1, so at smoothFactor 2 a 0.02 s frame covers 1 * 0.02 * 25 / 2 =
    // 0.25 of the remaining turn; from totalOffsetX 1 upwards it covers 0.5.
    const float k = ws::Mathf::Clamp(totalOffsetX * smoothFactor, 1.0f, smoothFactor);
    tr->SetLocalRotation(
        ws::Quaternion::Slerp(tr->localRotation(), tRotation, k * dt * 25 / smoothFactor));
}
