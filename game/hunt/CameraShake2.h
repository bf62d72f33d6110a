// The jolt of the view on a bird hit: for a short time the object (the player's camera) is
// thrown to random offsets around where it was, then put back. It runs on real time, so a
// shake plays out in full while the game is slowed or frozen.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/routine.h"

class CameraShake2 : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<CameraShake2>& t);

    ws::Vector3 _originalPos;
    float _timeAtCurrentFrame = 0;
    float _timeAtLastFrame = 0;
    float _fakeDelta = 0;  // real seconds between the last two frames

    inline static ws::Ref<CameraShake2> instance;

    // Starts a shake on the live instance (nothing when there is none). A shake still
    // running stops where it is, and its displaced position becomes the new rest.
    static void Shake(float duration, float amount);

    void Awake() override;
    void Update() override;

private:
    void StartShake(float duration, float amount);
    ws::Routine ShakeRoutine(float duration, float amount);

    ws::RoutineHandle running_;
};
