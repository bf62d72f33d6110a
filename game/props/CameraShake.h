// Lets an object wander smoothly around the place it started at: a slow, wide drift with a
// quicker, small one on top, on the world's x and y axes (never along z). With the default
// radii it stays within 3.5 units of its start. Two started together wander apart, as each
// draws its own places in the noise field.
#pragma once

#include <optional>

#include "game/props/Noise.h"
#include "platform/component.h"
#include "platform/math.h"

class CameraShake : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<CameraShake>& t);

    float bigRadius = 3, bigSpeed = 0.5f;
    float smallRadius = 0.5f, smallSpeed = 2;
    ws::Vector3 initPos;  // centre of the wander, taken at start

    std::optional<Noise> noiseBigX, noiseBigY, noiseSmallX, noiseSmallY;

    void Start() override;
    void Update() override;
};
