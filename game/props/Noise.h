// A smooth random source: a point wandering through the Perlin noise field at a steady
// speed. Each step returns a value in -1..1 that changes a little from step to step, so
// whatever follows it drifts rather than jitters. A plain object, kept by a component.
#pragma once

#include "platform/math.h"

class Noise {
public:
    // Starts at a random place of the field.
    explicit Noise(float speed);
    Noise(float speed, ws::Vector2 seed) : seed(seed), speed(speed) {}

    ws::Vector2 seed;  // position in the noise field
    float speed = 0;   // per second, on both axes

    // Moves on by `deltaTime` seconds and reads the field there, as -1..1.
    float Step(float deltaTime);
};
