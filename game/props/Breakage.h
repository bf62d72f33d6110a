// What the breakable props share: the push a breaking barrel or crate gives the loose
// bodies around it.
#pragma once

#include "platform/math.h"

namespace props {

inline constexpr float kBreakUpwardsModifier = 3;

// Every body with a collider within `radius` of `centre` gets an explosion force of `power`.
void PushBodiesAround(ws::Vector3 centre, float radius, float power);

}  // namespace props
