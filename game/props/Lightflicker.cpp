/*
 * Samples Perlin noise with a row fixed at start and the current time as the other coordinate, so
 * the intensity follows the clock and not the frame rate or earlier frames.
 */
#include "game/props/Lightflicker.h"

#include "game/common/Kept.h"
#include "platform/light.h"
#include "platform/random.h"
#include "platform/time.h"

void Lightflicker::Reflect(ws::TypeBuilder<Lightflicker>& t) {
    t.field("minFlickerIntensity", &Lightflicker::minFlickerIntensity)
        .field("maxFlickerIntensity", &Lightflicker::maxFlickerIntensity);
}

void Lightflicker::Start() { randomintensity = ws::Random::Range(0.0f, 6.0f); }

void Lightflicker::Update() {
    ws::Light* light = KeptComponent(light_, gameObject());
    if (!light) return;
    // With the default limits, a noise value of 0.5 gives 0.5 + 2 * 0.5 = 1.5.
    light->intensity =
        ws::Mathf::Lerp(minFlickerIntensity, maxFlickerIntensity,
                        ws::Mathf::PerlinNoise(randomintensity, ws::Time::time()));
}
