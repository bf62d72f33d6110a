// The hunter: steps on grass (and rungs), the breath of a jump, the thud of landing and three
// grunts of pain. Step loops hold two steps, one per foot, placed so the loop never breaks.
#include <tuple>

#include "game/sounds/clip_names.h"
#include "game/sounds/recipes.h"

namespace ws::clips {
namespace {

// A foot on grass: a crunch of dry blades and a low thud of the heel.
Buffer Step(Rng& rng, float weight, float crunchFreq) {
    // The crunch lasts 0.2 s and the thud 0.15 s, so both fit in 0.25 s and MixIn never has to
    // grow the buffer.
    Buffer out(Samples(0.25f), 0.0f);
    Buffer crunch = Noise(
        0.2f, rng, Biquad::BandPass, [=](float) { return crunchFreq; },
        [](float t) { return AttackDecay(t, 0.006f, 0.045f); }, 0.8f);
    // Blades snap one by one, not as an even hiss.
    for (float& v : crunch) v *= 0.35f + 0.65f * (rng.Uniform() < 0.25f ? 1.0f : 0.0f);
    MixIn(out, crunch, 0);
    // The pitch drops from 100 Hz towards 60 Hz. The weight scales only this thud, so it sets the
    // balance of heel against grass: 1.5 for the run gives a gain of 0.9, 0.6 for the crouch gives
    // 0.36.
    MixIn(out,
          Tone(
              0.15f, [](float t) { return 60 + 40 * Decay(t, 0.02f); },
              [](float t) { return AttackDecay(t, 0.003f, 0.03f); }),
          0, 0.6f * weight);
    return out;
}

// Both steps draw from one generator, so the second foot gets different noise as well as a lower
// crunch. Wrapped mixing keeps the buffer at len, which must match the seconds in the recipe; at
// 0.64 s the feet fall at 0 and 0.32 s.
Buffer StepLoop(uint32_t seed, float len, float weight, float crunchFreq, float gain) {
    Rng rng(seed);
    Buffer out(Samples(len), 0.0f);
    MixIn(out, Step(rng, weight, crunchFreq), 0.0f, gain, true);
    MixIn(out, Step(rng, weight, crunchFreq * 0.9f), len / 2, gain * 0.9f, true);
    return out;
}
Buffer StepWalk() { return StepLoop(301, 1.0f, 1.0f, 2200, 1.0f); }
Buffer StepRun() { return StepLoop(302, 0.64f, 1.5f, 2000, 1.0f); }
Buffer StepCrouch() { return StepLoop(303, 1.4f, 0.6f, 1800, 0.6f); }

// Hands and feet on the rungs of a wooden ladder.
Buffer StepClimb() {
    Rng rng(304);
    const float len = 0.9f;
    Buffer out(Samples(len), 0.0f);
    // The list's element type is deduced from the first entry, so only that one has to name
    // std::tuple.
    for (auto [at, pitch, gain] : {std::tuple{0.0f, 420.0f, 0.8f}, {0.45f, 320.0f, 1.0f}}) {
        MixIn(out,
              Tone(
                  0.15f, [pitch = pitch](float) { return pitch; },
                  [](float t) { return AttackDecay(t, 0.001f, 0.04f); }),
              at, gain, true);
        MixIn(out,
              Noise(
                  0.05f, rng, Biquad::BandPass, [](float) { return 900.0f; },
                  [](float t) { return Decay(t, 0.012f); }, 1.5f),
              at, gain * 1.5f, true);
    }
    // The hand's slide runs from 0.2 to 0.4 s, in the gap before the second knock at 0.45 s.
    MixIn(out,
          Noise(
              0.2f, rng, Biquad::BandPass, [](float) { return 600.0f; },
              [](float t) { return 0.1f * Swell(t, 0.2f); }, 4.0f),
          0.2f, 1.0f, true);
    return out;
}

// A voice: a buzz at f0 through the formants of a vowel, with breath.
Buffer Voice(Rng& rng, float len, float f0From, float f0To, std::initializer_list<float> vowel,
             float tau) {
    // Forty harmonics reach past the highest formant even at the lowest pitch used: 40 times 90 Hz
    // is 3600 Hz, above 2410 Hz.
    Buffer src = Buzz(
        len, [=](float t) { return f0From + (f0To - f0From) * t / len; }, 40, 1.1f,
        [=](float t) { return AttackDecay(t, 0.015f, tau); });
    Buffer out = Formants(src, vowel, 4.0f);
    // The breath joins after the formants, so the vowel does not colour it, but before the
    // clipping, which binds the two together.
    MixIn(out,
          Noise(
              len, rng, Biquad::BandPass, [](float) { return 1500.0f; },
              [=](float t) { return AttackDecay(t, 0.01f, tau * 0.7f); }, 0.8f),
          0, 0.12f);
    SoftClip(out, 1.8f);
    // The envelope has not died out when the buffer ends: with a length of 0.35 s and a tau of
    // 0.1225 s it is still near 0.065, which would click without the fade.
    FadeEdges(out, 0.002f, 0.04f);
    return out;
}

Buffer Jump() {
    Rng rng(311);
    Buffer out(Samples(0.4f), 0.0f);
    MixIn(out,
          Noise(
              0.3f, rng, Biquad::BandPass, [](float) { return 1400.0f; },
              [](float t) { return AttackDecay(t, 0.02f, 0.07f); }, 0.8f),
          0, 0.8f);
    MixIn(out, Voice(rng, 0.12f, 150, 130, {640, 1190, 2390}, 0.04f), 0.01f, 0.5f);
    MixIn(out, Slide(rng, 700, 0.25f), 0.02f, 0.5f);
    return Finish(std::move(out));
}

Buffer Land() {
    Rng rng(312);
    Buffer out(Samples(0.45f), 0.0f);
    MixIn(out,
          Tone(
              0.3f, [](float t) { return 45 + 35 * Decay(t, 0.03f); },
              [](float t) { return AttackDecay(t, 0.002f, 0.07f); }),
          0, 1.0f);
    MixIn(out,
          Noise(
              0.2f, rng, Biquad::LowPass, [](float) { return 500.0f; },
              [](float t) { return AttackDecay(t, 0.002f, 0.04f); }),
          0, 1.0f);
    MixIn(out, Step(rng, 0.5f, 2000), 0.005f, 0.8f);
    return Finish(std::move(out));
}

// The voice starts at 5 ms and the extra 0.05 s leaves room after it. The recipe's seconds must
// include that extra: 0.35 s here is 0.4 s there.
Buffer Hurt(uint32_t seed, float len, float from, float to, std::initializer_list<float> vowel) {
    Rng rng(seed);
    Buffer out(Samples(len + 0.05f), 0.0f);
    MixIn(out, Voice(rng, len, from, to, vowel, len * 0.35f), 0.005f);
    return Finish(std::move(out));
}
Buffer Hurt1() { return Hurt(321, 0.35f, 150, 105, {640, 1190, 2390}); }  // "uh"
Buffer Hurt2() { return Hurt(322, 0.4f, 175, 120, {730, 1090, 2440}); }   // "ah"
Buffer Hurt3() { return Hurt(323, 0.38f, 125, 90, {570, 840, 2410}); }    // "oh"

}  // namespace

void AddPlayerRecipes(std::vector<Recipe>& out) {
    // The seconds are written by hand and must follow the buffer each function returns. The
    // entries marked as loops mix with wrap and skip Finish, whose fades would leave a dip at the
    // seam.
    out.insert(out.end(), {
                              {kStepWalk, true, 0.35f, 1.0f, StepWalk},
                              {kStepRun, true, 0.45f, 0.64f, StepRun},
                              {kStepCrouch, true, 0.25f, 1.4f, StepCrouch},
                              {kStepClimb, true, 0.4f, 0.9f, StepClimb},
                              {kJump, false, 0.45f, 0.4f, Jump},
                              {kLand, false, 0.6f, 0.45f, Land},
                              {kHurt1, false, 0.7f, 0.4f, Hurt1},
                              {kHurt2, false, 0.7f, 0.45f, Hurt2},
                              {kHurt3, false, 0.7f, 0.43f, Hurt3},
                          });
}

}  // namespace ws::clips
