// The kit props: a crate splintering, a lantern's glass breaking, the crackle of the
// campfire's embers and the hiss of what is caught in them, a tin can's clatter and the range's bell. Break sounds come in takes,
// so the props' picks (never the same take twice in a row) have something to choose from.
#include <cmath>
#include <utility>

#include "game/sounds/clip_names.h"
#include "game/sounds/recipes.h"

namespace ws::clips {
namespace {

// Dry wood giving way: a low knock, then a run of splinter cracks thinning out.
Buffer WoodBreak(uint32_t seed, float pitch) {
    Rng rng(seed);
    const float len = 0.9f;
    Buffer out(Samples(len), 0.0f);
    MixIn(out,
          Tone(
              0.3f, [=](float t) { return pitch * (0.7f + 0.3f * Decay(t, 0.03f)); },
              [](float t) { return AttackDecay(t, 0.002f, 0.07f); }),
          0, 0.9f);
    float t = 0.01f;
    for (int i = 0; i < 14 && t < len - 0.1f; ++i) {
        const float f = 1200.0f + 2500.0f * rng.Uniform();
        MixIn(out,
              Noise(
                  0.06f, rng, Biquad::BandPass, [=](float) { return f; },
                  [](float x) { return Decay(x, 0.008f); }, 2.5f),
              t, 0.9f * Decay(t, 0.25f));
        t += 0.015f + 0.07f * rng.Uniform() * (1 + t * 4);
    }
    return Finish(out);
}
Buffer WoodBreak1() { return WoodBreak(501, 120); }
Buffer WoodBreak2() { return WoodBreak(502, 95); }
Buffer WoodBreak3() { return WoodBreak(503, 140); }

// Glass: a bright crack and shards ringing at high, inharmonic pitches.
Buffer GlassBreak(uint32_t seed) {
    Rng rng(seed);
    const float len = 1.0f;
    Buffer out = Noise(
        0.12f, rng, Biquad::HighPass, [](float) { return 3000.0f; },
        [](float t) { return AttackDecay(t, 0.001f, 0.02f); });
    out.resize(Samples(len), 0.0f);
    for (int i = 0; i < 9; ++i) {
        const float at = 0.02f + 0.5f * rng.Uniform() * rng.Uniform();
        const float f = 3000.0f + 5000.0f * rng.Uniform();
        MixIn(out,
              Tone(
                  0.3f, [=](float) { return f; }, [](float t) { return AttackDecay(t, 0.001f, 0.05f); }),
              at, 0.25f + 0.2f * rng.Uniform());
    }
    return Finish(out);
}
Buffer GlassBreak1() { return GlassBreak(511); }
Buffer GlassBreak2() { return GlassBreak(512); }

// Embers: a soft roar under random pops and ticks, as a loop.
Buffer FireCrackle() {
    Rng rng(521);
    const float len = 2.0f, x = 0.2f;
    Buffer out = Noise(
        len + x, rng, Biquad::LowPass, [](float) { return 500.0f; }, [](float) { return 0.35f; });
    for (float t = 0.02f; t < len; t += 0.02f + 0.12f * rng.Uniform()) {
        const float f = 1500.0f + 3500.0f * rng.Uniform();
        MixIn(out,
              Noise(
                  0.03f, rng, Biquad::BandPass, [=](float) { return f; },
                  [](float y) { return Decay(y, 0.004f); }, 1.5f),
              t, 0.6f + 0.8f * rng.Uniform());
    }
    LoopCrossfade(out, x);
    return out;
}

// Tin: a thin, bright clank.
Buffer Clank(uint32_t seed, float freq) {
    Rng rng(seed);
    Buffer out = Clack(rng, freq, 0.6f);
    out.resize(Samples(0.35f), 0.0f);
    return Finish(out);
}
Buffer CanClank1() { return Clank(531, 2400); }
Buffer CanClank2() { return Clank(532, 2900); }
Buffer CanClank3() { return Clank(533, 2100); }

// Something caught in the embers: a hiss with pops, as a loop.
Buffer Sizzle() {
    Rng rng(541);
    const float len = 1.2f, x = 0.15f;
    Buffer out = Noise(
        len + x, rng, Biquad::LowPass, [](float) { return 1800.0f; },
        [](float t) { return 0.3f + 0.1f * std::sin(2 * kPi * 2.5f * t); });  // 3 swells a loop
    for (float t = 0.05f; t < len - 0.4f; t += 0.05f + 0.2f * rng.Uniform())
        MixIn(out, Clack(rng, 1800 + 1500 * rng.Uniform(), 0.1f), t, 0.5f);
    LoopCrossfade(out, x);
    return out;
}

// The range's bell: a struck bell whose partials fade at their own rates.
Buffer RangeBell() {
    const float len = 1.8f;
    Buffer out(Samples(len), 0.0f);
    const std::pair<float, float> partials[] = {{880, 0.6f}, {1760 * 1.19f, 0.35f}, {880 * 2.76f, 0.2f}, {880 * 0.5f, 0.9f}};
    for (auto [f, tau] : partials)
        MixIn(out,
              Tone(
                  len, [f = f](float) { return f; }, [tau = tau](float t) { return AttackDecay(t, 0.002f, tau); }),
              0, 0.3f);
    return Finish(out);
}

}  // namespace

void AddPropRecipes(std::vector<Recipe>& out) {
    out.insert(out.end(), {
                              {kWoodBreak1, false, 0.7f, 0.9f, WoodBreak1},
                              {kWoodBreak2, false, 0.7f, 0.9f, WoodBreak2},
                              {kWoodBreak3, false, 0.7f, 0.9f, WoodBreak3},
                              {kGlassBreak1, false, 0.55f, 1.0f, GlassBreak1},
                              {kGlassBreak2, false, 0.55f, 1.0f, GlassBreak2},
                              {kFireCrackle, true, 0.35f, 2.0f, FireCrackle},
                              {kCanClank1, false, 0.45f, 0.35f, CanClank1},
                              {kCanClank2, false, 0.45f, 0.35f, CanClank2},
                              {kCanClank3, false, 0.45f, 0.35f, CanClank3},
                              {kSizzle, true, 0.4f, 1.2f, Sizzle},
                              {kRangeBell, false, 0.5f, 1.8f, RangeBell},
                          });
}

}  // namespace ws::clips
