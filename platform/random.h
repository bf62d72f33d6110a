// One seedable generator for the whole game, so a seed replays a run exactly.
#pragma once

#include <cstdint>

#include "platform/math.h"

namespace ws::Random {
void InitState(uint64_t seed);
int Range(int minInclusive, int maxExclusive);  // a..b-1; returns a when b <= a
float Range(float minInclusive, float maxInclusive);
float value();  // 0..1, both ends included
Vector3 insideUnitSphere();
Vector3 onUnitSphere();
Vector2 insideUnitCircle();
}  // namespace ws::Random
