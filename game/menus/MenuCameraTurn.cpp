/*
 * Swings the camera around its starting angles with two independent sine waves, computed from
 * total elapsed time so that no error builds up in the angles.
 */
#include "game/menus/MenuCameraTurn.h"

#include <cmath>

#include "platform/time.h"

namespace {
// A period of zero or less switches the wave off and avoids the division.
float Wave(float amplitude, float period, float t) {
    return period > 0 ? amplitude * std::sin(t * 6.2831853f / period) : 0.0f;
}
}  // namespace

void MenuCameraTurn::Reflect(ws::TypeBuilder<MenuCameraTurn>& t) {
    t.field("panDegrees", &MenuCameraTurn::panDegrees)
        .field("panPeriod", &MenuCameraTurn::panPeriod)
        .field("swayDegrees", &MenuCameraTurn::swayDegrees)
        .field("swayPeriod", &MenuCameraTurn::swayPeriod);
}

void MenuCameraTurn::Start() {
    ws::Vector3 e = transform()->localEulerAngles();
    // Makes the pitch signed: 350 becomes -10.
    pitch_ = e.x > 180 ? e.x - 360 : e.x;
    yaw_ = e.y;
}

void MenuCameraTurn::Update() {
    elapsed_ += ws::Time::unscaledDeltaTime();
    transform()->SetLocalEulerAngles({pitch_ + Wave(swayDegrees, swayPeriod, elapsed_),
                                      yaw_ + Wave(panDegrees, panPeriod, elapsed_), 0});
}
