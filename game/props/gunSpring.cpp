/*
 * Measures how far two rotators have turned since the last dragged frame, feeds each turn to its
 * own damped spring, and tilts the object by the two spring positions. Start must record the rest
 * rotation and first angles before Update compares against them. Without a drag, Update changes
 * nothing, so the springs freeze mid-swing.
 */
#include "game/props/gunSpring.h"

#include <cmath>

#include "platform/input.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace {
// One channel's spring: its velocity takes the turn against it, pulled back to rest.
void Spring(float turn, float stiffness, float step, float& velocity, float& position,
            float velocityThreshold, float positionThreshold) {
    // From rest, a turn of 1 gives velocity (0 - 1 + 0) * 0.8 = -0.8; with a step of 0.02 the
    // position becomes -0.016.
    velocity = (velocity - turn + position * -stiffness) * gunSpring::kDamping;
    position = ws::Mathf::Clamp(position + step * velocity, -gunSpring::kLimit, gunSpring::kLimit);
    // Both must be small: a spring crossing the middle is still fast, and one at its far end is
    // briefly slow.
    if (std::fabs(velocity) < velocityThreshold && std::fabs(position) < positionThreshold)
        velocity = position = 0;
}
}  // namespace

void gunSpring::Reflect(ws::TypeBuilder<gunSpring>& t) {
    t.field("yrotator", &gunSpring::yrotator)
        .field("xrotator", &gunSpring::xrotator)
        .field("rotateamount", &gunSpring::rotateamount)
        .field("speed", &gunSpring::speed)
        .field("VelocityThreshold", &gunSpring::VelocityThreshold)
        .field("PositionThreshold", &gunSpring::PositionThreshold);
}

bool gunSpring::Dragging() {
    if (ws::Input::GetMouseButton(0)) return true;
    return ws::Input::touchCount() > 0 && ws::Input::GetTouch(0).phase == ws::TouchPhase::Moved;
}

void gunSpring::Start() {
    startRotation = transform()->localEulerAngles();
    if (ws::Transform* t = yrotator.get()) oldY = curY = t->eulerAngles().y;
    if (ws::Transform* t = xrotator.get()) oldX = curX = t->eulerAngles().z;
}

void gunSpring::Update() {
    if (!Dragging()) return;
    const float step = speed * ws::Time::deltaTime();
    if (ws::Transform* t = yrotator.get()) curY = t->eulerAngles().y;
    if (ws::Transform* t = xrotator.get()) curX = t->eulerAngles().z;
    // The signed shortest difference keeps a pass over 360 small: from 359 to 1 is 2, not -358.
    y = ws::Mathf::DeltaAngle(oldY, curY);
    x = ws::Mathf::DeltaAngle(oldX, curX);
    Spring(y, kStiffnessY, step, velocityY, yposition, VelocityThreshold, PositionThreshold);
    Spring(x, kStiffnessX, step, velocityX, xposition, VelocityThreshold, PositionThreshold);
    wantedRotation = ws::Vector3(xposition * rotateamount, yposition * rotateamount, 0);
    transform()->SetLocalEulerAngles(startRotation + wantedRotation);
    // Stored on dragged frames only, so a turn made between drags counts in the next drag's first
    // frame.
    oldY = curY;
    oldX = curX;
}
