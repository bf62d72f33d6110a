// The melee and fire weapons: swishes whose pitch and weight follow what is swung, the
// thud or ring of a strike, the chainsaw's two-stroke engine idling and at full throttle,
// the flamethrower's refill and sputter, and the fire bottle: lighter, throw and the bottle
// bursting (its blaze crackles with the campfire's embers).
#include <cmath>

#include "game/sounds/clip_names.h"
#include "game/sounds/recipes.h"

namespace ws::clips {

namespace {

// Air cut by something swung: band-passed noise sweeping from `from` to `to` Hz.
Buffer Swish(uint32_t seed, float length, float from, float to, float q) {
    Rng rng(seed);
    return Finish(Noise(
        length, rng, Biquad::BandPass, [=](float t) { return from + (to - from) * t / length; },
        [=](float t) { return Swell(t, length); }, q));
}

// A strike: a low knock at `knock` Hz with a body of noise at `body` Hz.
Buffer Strike(uint32_t seed, float knock, float body, float ring) {
    Rng rng(seed);
    Buffer out(Samples(0.35f), 0.0f);
    MixIn(out,
          Tone(
              0.3f, [=](float t) { return knock * (1.0f - 0.3f * t); },
              [](float t) { return AttackDecay(t, 0.001f, 0.05f); }),
          0, 1.0f);
    MixIn(out,
          Noise(
              0.2f, rng, Biquad::BandPass, [=](float) { return body; },
              [](float t) { return AttackDecay(t, 0.0005f, 0.025f); }, 1.2f),
          0, 1.2f);
    if (ring > 0)
        MixIn(out,
              Tone(
                  0.35f, [=](float) { return knock * 7.3f; }, [](float t) { return Decay(t, 0.08f); }),
              0, ring);
    return Finish(std::move(out));
}

Buffer KnifeHit() {
    Buffer out = Strike(201, 160, 2400, 0.0f);
    Rng rng(202);
    MixIn(out, Noise(
                   0.12f, rng, Biquad::HighPass, [](float) { return 4000.0f; },
                   [](float t) { return Decay(t, 0.03f); }),
          0.01f, 0.5f);
    return Finish(std::move(out));
}
Buffer KnifeStyle() {
    return Mechanism(203, 0.25f,
                     {SlideAt(0.0f, 2600, 0.08f, 0.5f), ClackAt(0.09f, 4200, 0.5f, 0.6f)});
}
Buffer BatSwing() { return Swish(204, 0.42f, 260, 900, 1.6f); }
Buffer BatHit() { return Strike(205, 110, 900, 0.0f); }
Buffer TorchSwing() {
    Buffer out = Swish(206, 0.32f, 500, 1800, 1.4f);
    Rng rng(207);
    for (float t : {0.05f, 0.16f, 0.22f}) MixIn(out, Clack(rng, rng.Range(1800, 2600), 0.1f), t, 0.2f);
    return Finish(std::move(out));
}
Buffer TorchHit() { return Strike(208, 190, 1500, 0.25f); }

// The two-stroke engine: a pulse per firing at `rate` a second through a buzzy exhaust,
// with the chain's hiss at full throttle.
Buffer Engine(uint32_t seed, float rate, float hiss) {
    Rng rng(seed);
    const float len = 1.0f, x = 0.1f;
    Buffer out = Buzz(
        len + x, [=](float t) { return rate * (1.0f + 0.02f * std::sin(9 * t)); }, 24, 1.1f,
        [](float) { return 0.6f; });
    Filter(out, Biquad(Biquad::LowPass, rate * 14));
    SoftClip(out, 2.5f);
    if (hiss > 0) {
        Buffer chain = Noise(
            len + x, rng, Biquad::BandPass, [](float) { return 3200.0f; },
            [](float t) { return 0.8f + 0.2f * std::sin(37 * t); }, 0.9f);
        MixIn(out, chain, 0, hiss);
    }
    LoopCrossfade(out, x);
    return out;
}
Buffer ChainsawIdle() { return Engine(209, 45, 0.0f); }
Buffer ChainsawCut() { return Engine(210, 150, 0.5f); }

// The cap off, fuel glugging in, the cap on and the pilot relit.
Buffer FlameRefuel() {
    Rng rng(211);
    Buffer out(Samples(1.6f), 0.0f);
    MixIn(out, Slide(rng, 900, 0.2f), 0.0f, 0.6f);
    MixIn(out, Clack(rng, 1900, 0.3f), 0.2f, 0.6f);
    for (int k = 0; k < 6; ++k)
        MixIn(out,
              Tone(
                  0.09f, [k](float t) { return 260.0f + 40.0f * static_cast<float>(k) + 900 * t; },
                  [](float t) { return AttackDecay(t, 0.005f, 0.03f); }),
              0.35f + 0.11f * static_cast<float>(k), 0.5f);
    MixIn(out, Clack(rng, 1700, 0.3f), 1.1f, 0.6f);
    MixIn(out,
          Noise(
              0.3f, rng, Biquad::LowPass, [](float) { return 1200.0f; },
              [](float t) { return AttackDecay(t, 0.02f, 0.1f); }),
          1.25f, 0.8f);
    return Finish(std::move(out));
}
Buffer FlameEmpty() {
    Rng rng(212);
    Buffer out(Samples(0.4f), 0.0f);
    for (float t : {0.0f, 0.09f, 0.22f})
        MixIn(out,
              Noise(
                  0.06f, rng, Biquad::LowPass, [](float) { return 900.0f; },
                  [](float x) { return AttackDecay(x, 0.004f, 0.02f); }),
              t, 0.8f);
    return Finish(std::move(out));
}

// Lighter struck, the rag catching.
Buffer MolotovLight() {
    Rng rng(213);
    Buffer out(Samples(1.0f), 0.0f);
    MixIn(out, Clack(rng, 3800, 0.4f), 0.05f, 0.5f);
    MixIn(out,
          Noise(
              0.08f, rng, Biquad::HighPass, [](float) { return 3000.0f; },
              [](float t) { return Decay(t, 0.02f); }),
          0.07f, 0.7f);
    MixIn(out,
          Noise(
              0.6f, rng, Biquad::LowPass, [](float t) { return 500 + 900 * Swell(t, 0.6f); },
              [](float t) { return Swell(t, 0.6f); }),
          0.3f, 0.9f);
    return Finish(std::move(out));
}
Buffer MolotovThrow() {
    Buffer out = Swish(214, 0.45f, 300, 1400, 1.2f);
    Rng rng(215);
    MixIn(out, Noise(
                   0.45f, rng, Biquad::LowPass, [](float) { return 700.0f; },
                   [](float t) { return 0.3f * Swell(t, 0.45f); }),
          0, 1.0f);
    return Finish(std::move(out));
}
Buffer MolotovEmpty() {
    return Mechanism(216, 0.3f,
                     {ClackAt(0.0f, 3800, 0.4f, 0.5f), ClackAt(0.14f, 3600, 0.4f, 0.4f)});
}
// Glass bursting and the fuel going up in a whoomph.
Buffer MolotovBurst() {
    Rng rng(217);
    Buffer out(Samples(1.6f), 0.0f);
    for (int k = 0; k < 14; ++k)
        MixIn(out, Clack(rng, rng.Range(3000, 7000), 0.6f), rng.Range(0.0f, 0.12f), 0.35f);
    MixIn(out,
          Noise(
              1.4f, rng, Biquad::LowPass, [](float t) { return 300 + 1500 * Decay(t, 0.25f); },
              [](float t) { return AttackDecay(t, 0.04f, 0.45f); }),
          0.03f, 1.4f);
    MixIn(out,
          Tone(
              0.6f, [](float t) { return 70 - 20 * t; }, [](float t) { return AttackDecay(t, 0.02f, 0.2f); }),
          0.03f, 0.8f);
    return Finish(std::move(out));
}
}  // namespace

void AddMeleeRecipes(std::vector<Recipe>& out) {
    out.insert(out.end(), {
                              {kKnifeHit, false, 0.6f, 0.35f, KnifeHit},
                              {kKnifeStyle, false, 0.45f, 0.25f, KnifeStyle},
                              {kBatSwing, false, 0.55f, 0.42f, BatSwing},
                              {kBatHit, false, 0.7f, 0.35f, BatHit},
                              {kTorchSwing, false, 0.5f, 0.32f, TorchSwing},
                              {kTorchHit, false, 0.6f, 0.35f, TorchHit},
                              {kChainsawIdle, true, 0.4f, 1.0f, ChainsawIdle},
                              {kChainsawCut, true, 0.6f, 1.0f, ChainsawCut},
                              {kFlameRefuel, false, 0.55f, 1.6f, FlameRefuel},
                              {kFlameEmpty, false, 0.5f, 0.4f, FlameEmpty},
                              {kMolotovLight, false, 0.5f, 1.0f, MolotovLight},
                              {kMolotovThrow, false, 0.55f, 0.45f, MolotovThrow},
                              {kMolotovEmpty, false, 0.45f, 0.3f, MolotovEmpty},
                              {kMolotovBurst, false, 0.9f, 1.6f, MolotovBurst},
                          });
}

}  // namespace ws::clips
