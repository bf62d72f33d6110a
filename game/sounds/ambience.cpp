// The hunting grounds' own air: a loop under each ground beside the meadow. The bed of each
// is filtered noise cross-faded into itself; the calls and chirps over it wrap round the
// end, so the loop has no seam.
#include "game/sounds/clip_names.h"
#include "game/sounds/recipes.h"

namespace ws::clips {
namespace {

constexpr float kAmbience = 8.0f;  // seconds of every loop
constexpr float kSeam = 0.5f;

Buffer Bed(Rng& rng, Biquad::Kind kind, const std::function<float(float)>& cutoff,
           const std::function<float(float)>& level, float q = 0.707f) {
    Buffer b = Noise(kAmbience + kSeam, rng, kind, cutoff, level, q);
    LoopCrossfade(b, kSeam);
    return b;
}

// Wetland: water lapping at the reeds, frogs croaking in twos and threes, a haze of insects.
Buffer AmbienceWetland() {
    Rng rng(901);
    Buffer out = Bed(
        rng, Biquad::LowPass, [](float t) { return 500 + 200 * std::sin(2 * kPi * t / 2.0f); },
        [](float t) {
            return 0.35f + 0.25f * std::sin(2 * kPi * t / 1.6f) * std::sin(2 * kPi * t / 4.0f);
        });
    MixIn(out,
          Bed(
              rng, Biquad::BandPass, [](float) { return 5200.0f; },
              [](float t) { return 0.08f + 0.04f * std::sin(2 * kPi * 23 * t); }, 6.0f),
          0, 0.6f, true);
    for (int k = 0; k < 7; ++k) {
        float at = rng.Range(0, kAmbience), f = rng.Range(110, 170);
        int croaks = 2 + static_cast<int>(rng.Uniform() * 2);
        for (int c = 0; c < croaks; ++c)
            MixIn(out,
                  Buzz(
                      0.16f, [=](float t) { return f * (1 - 0.15f * t); }, 10, 0.6f,
                      [](float t) { return AttackDecay(t, 0.02f, 0.06f); }),
                  at + 0.22f * static_cast<float>(c), rng.Range(0.25f, 0.4f), true);
    }
    return out;
}

// Autumn forest: wind in dry leaves, coming and going in gusts, rustles, and a far crow.
Buffer AmbienceAutumn() {
    Rng rng(902);
    Buffer out = Bed(
        rng, Biquad::BandPass, [](float t) { return 1400 + 500 * std::sin(2 * kPi * t / 8.0f); },
        [](float t) {
            return 0.3f + 0.25f * std::sin(2 * kPi * t / 8.0f) * std::sin(2 * kPi * t / 2.0f);
        },
        0.8f);
    for (int k = 0; k < 24; ++k)
        MixIn(out,
              Noise(
                  0.12f, rng, Biquad::HighPass, [](float) { return 3000.0f; },
                  [](float t) { return AttackDecay(t, 0.01f, 0.04f); }),
              rng.Range(0, kAmbience), rng.Range(0.08f, 0.18f), true);
    for (float at : {2.0f, 2.45f, 6.1f}) {
        Buffer caw = Buzz(
            0.3f, [](float t) { return 420 - 120 * t; }, 14, 0.5f,
            [](float t) { return AttackDecay(t, 0.02f, 0.12f); });
        Filter(caw, Biquad(Biquad::BandPass, 1300, 1.2f));
        MixIn(out, caw, at, 0.18f, true);
    }
    return out;
}

// Snowy highland: a cold wind whistling over the ridges, rising and falling in pitch.
Buffer AmbienceHighland() {
    Rng rng(903);
    Buffer out = Bed(
        rng, Biquad::BandPass,
        [](float t) {
            return 420 + 220 * std::sin(2 * kPi * t / 8.0f) + 90 * std::sin(2 * kPi * t / 2.0f);
        },
        [](float t) { return 0.5f + 0.3f * std::sin(2 * kPi * t / 4.0f); }, 5.0f);
    MixIn(out,
          Bed(
              rng, Biquad::LowPass, [](float) { return 300.0f; },
              [](float t) { return 0.4f + 0.2f * std::sin(2 * kPi * t / 8.0f + 1.0f); }),
          0, 0.8f, true);
    return out;
}

// Dusk canyon: a dry breeze and crickets chirping in threes.
Buffer AmbienceCanyon() {
    Rng rng(904);
    Buffer out = Bed(
        rng, Biquad::LowPass, [](float t) { return 700 + 300 * std::sin(2 * kPi * t / 4.0f); },
        [](float t) { return 0.3f + 0.15f * std::sin(2 * kPi * t / 8.0f); });
    for (int k = 0; k < 16; ++k) {
        float at = 0.5f * static_cast<float>(k) + rng.Range(0, 0.05f),
              f = k % 3 ? 4400.0f : 4700.0f;
        for (int c = 0; c < 3; ++c)
            MixIn(out,
                  Tone(
                      0.04f, [=](float) { return f; },
                      [](float t) { return AttackDecay(t, 0.004f, 0.012f); }),
                  at + 0.06f * static_cast<float>(c), 0.12f, true);
    }
    return out;
}

}  // namespace

void AddAmbienceRecipes(std::vector<Recipe>& out) {
    out.push_back({kAmbienceWetland, true, 0.45f, kAmbience, AmbienceWetland});
    out.push_back({kAmbienceAutumn, true, 0.45f, kAmbience, AmbienceAutumn});
    out.push_back({kAmbienceHighland, true, 0.45f, kAmbience, AmbienceHighland});
    out.push_back({kAmbienceCanyon, true, 0.45f, kAmbience, AmbienceCanyon});
}

}  // namespace ws::clips
