// A light: the sun of a scene (directional) or a small point light (muzzle flash, fire).
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace ws {

class Light final : public Component {
public:
    static void Reflect(TypeBuilder<Light>& t);

    enum Type { Directional = 0, Point = 1 };
    int type = Directional;
    float intensity = 1.0f;
    Color color = Color::white();
    float range = 10.0f;  // point lights
    bool shadows = true;
};

// The outdoors of a scene: the sky's colours from the zenith down to below the horizon, the
// light the sky and the ground bounce onto everything, the fog that fades the distance into
// the horizon's colour, and how much of the sky the clouds cover. Colours as authored (sRGB).
// The first one switched on is used; without one a scene with a sun gets a clear afternoon.
class Sky final : public Component {
public:
    static void Reflect(TypeBuilder<Sky>& t);

    Color zenith{0.349f, 0.556f, 0.854f, 1};
    Color horizon{0.809f, 0.876f, 0.936f, 1};
    Color below{0.584f, 0.634f, 0.584f, 1};
    Color skyLight{0.537f, 0.584f, 0.680f, 1};
    Color groundLight{0.449f, 0.424f, 0.349f, 1};
    float fogDensity = 0.0022f;  // per metre past fogStart
    float fogStart = 45.0f;      // metres
    float clouds = 1.0f;         // 0 clear .. 1 the usual cover .. 2 overcast
};

}  // namespace ws
