/*
 * Start fixes the centre and creates four noise sources; Update steps each of them once and writes
 * centre plus offset as an absolute position. The offsets therefore never add up over time, and
 * any other movement of the object is overwritten.
 */
#include "game/props/CameraShake.h"

#include "platform/time.h"
#include "platform/transform.h"

void CameraShake::Reflect(ws::TypeBuilder<CameraShake>& t) {
    t.field("bigRadius", &CameraShake::bigRadius)
        .field("bigSpeed", &CameraShake::bigSpeed)
        .field("smallRadius", &CameraShake::smallRadius)
        .field("smallSpeed", &CameraShake::smallSpeed);
}

void CameraShake::Start() {
    initPos = transform()->position();
    // The speeds are copied into the sources here, so changing them later does not reach a running
    // wander, while the radii are read each frame.
    noiseBigX.emplace(bigSpeed);
    noiseBigY.emplace(bigSpeed);
    noiseSmallX.emplace(smallSpeed);
    noiseSmallY.emplace(smallSpeed);
}

void CameraShake::Update() {
    // The sources are empty until Start has run.
    if (!noiseBigX) return;
    const float dt = ws::Time::deltaTime();
    // The order of the steps is part of the look: each source moves once a frame.
    const float bigX = noiseBigX->Step(dt);
    const float smallX = noiseSmallX->Step(dt);
    const float bigY = noiseBigY->Step(dt);
    const float smallY = noiseSmallY->Step(dt);
    transform()->SetPosition(initPos + ws::Vector3(bigX * bigRadius + smallX * smallRadius,
                                                   bigY * bigRadius + smallY * smallRadius, 0));
}
