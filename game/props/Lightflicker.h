// Makes a light flicker like a flame: its intensity follows the Perlin noise along time,
// between a low and a high value. Each light reads its own row of the noise field, so two
// lanterns never flicker in step.
#pragma once

#include "platform/component.h"

namespace ws {
class Light;
}  // namespace ws

class Lightflicker : public ws::Component {
public:
    static void Reflect(ws::TypeBuilder<Lightflicker>& t);

    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;
    float randomintensity = 0;  // this light's row, drawn in 0..6 at start

    void Start() override;
    void Update() override;

private:
    ws::Ref<ws::Light> light_;  // the light on this object, found on first use
};
