/*
 * Shakes the object from a coroutine that sets a random offset each frame and counts its duration
 * down by the real frame time Update measures. Shake reaches the component through the reference
 * set in Awake, and StartShake hands over to a new routine.
 */
#include "game/hunt/CameraShake2.h"

#include "platform/random.h"
#include "platform/time.h"
#include "platform/transform.h"

void CameraShake2::Reflect(ws::TypeBuilder<CameraShake2>& t) {
    t.field("_originalPos", &CameraShake2::_originalPos)
        .field("_timeAtCurrentFrame", &CameraShake2::_timeAtCurrentFrame)
        .field("_timeAtLastFrame", &CameraShake2::_timeAtLastFrame)
        .field("_fakeDelta", &CameraShake2::_fakeDelta);
}

void CameraShake2::Awake() { instance = this; }

// The routine steps once per frame whatever the time scale; this is its clock.
void CameraShake2::Update() {
    float now = ws::Time::realtimeSinceStartup();
    _fakeDelta = now - _timeAtLastFrame;
    _timeAtLastFrame = now;
    _timeAtCurrentFrame = now;
}

void CameraShake2::Shake(float duration, float amount) {
    if (CameraShake2* shake = instance.get()) shake->StartShake(duration, amount);
}

void CameraShake2::StartShake(float duration, float amount) {
    _originalPos = transform()->localPosition();
    // Two routines at once would both write the position, so the earlier one goes first.
    if (running_) StopRoutine(running_);
    running_ = StartRoutine(ShakeRoutine(duration, amount));
}

ws::Routine CameraShake2::ShakeRoutine(float duration, float amount) {
    // A duration of 0 or less skips the loop and just sets the rest position.
    while (duration > 0) {
        transform()->SetLocalPosition(_originalPos + ws::Random::insideUnitSphere() * amount);
        duration -= _fakeDelta;
        co_await ws::NextFrame{};
    }
    transform()->SetLocalPosition(_originalPos);
}
