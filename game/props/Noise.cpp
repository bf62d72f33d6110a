/*
 * Walks a seed diagonally through the Perlin field and rescales what it reads there.
 */
#include "game/props/Noise.h"

#include "platform/random.h"

Noise::Noise(float speed) : seed(ws::Random::value(), ws::Random::value()), speed(speed) {}

float Noise::Step(float deltaTime) {
    seed.x += speed * deltaTime;
    seed.y += speed * deltaTime;
    // Stretches 0..1 to -1..1: a reading of 0.25 becomes -0.5.
    return 2 * ws::Mathf::PerlinNoise(seed.x, seed.y) - 1;
}
