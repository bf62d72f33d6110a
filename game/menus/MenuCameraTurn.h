// The menu's view of the hunting ground: the camera pans slowly from side to side across
// the birds' flight paths and sways a little up and down, on real time, so the meadow
// behind the panels lives.
#pragma once

#include "platform/component.h"

class MenuCameraTurn : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<MenuCameraTurn>& t);

    float panDegrees = 28;   // to each side of the start heading
    float panPeriod = 70;    // seconds for a sweep there and back
    float swayDegrees = 2;   // up and down around the start pitch
    float swayPeriod = 23;   // seconds

    void Start() override;
    void Update() override;

private:
    float yaw_ = 0, pitch_ = 0, elapsed_ = 0;
};
