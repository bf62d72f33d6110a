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

}  // namespace ws
